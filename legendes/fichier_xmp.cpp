// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes/fichier_xmp.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Sidecars hold a few kilobytes; this only keeps a stray huge file from filling memory.
constexpr std::uintmax_t k_taille_max = 16u << 20;

// The error_code overload turns a missing or unreachable path into false instead of an exception,
// and a directory named like a sidecar does not count.
bool fichier_present(const std::string& chemin) {
  std::error_code ec;
  return fs::is_regular_file(chemin, ec);
}

}  // namespace

// The full name is kept and ".xmp" is appended, so "IMG_1.jpg" gives "IMG_1.jpg.xmp".
std::string fichier_xmp_de(const std::string& photo) { return photo + ".xmp"; }

std::optional<std::string> fichier_xmp_present(const std::string& photo) {
  const std::string complet = fichier_xmp_de(photo);
  if (fichier_present(complet)) return complet;
  // The short form replaces the extension, so "IMG_1.jpg" gives "IMG_1.xmp". When the photo itself
  // ends in ".xmp", the short name equals the photo, and the comparison keeps the photo from being
  // taken as its own sidecar.
  const std::string court = fs::path(photo).replace_extension(".xmp").string();
  if (court != photo && fichier_present(court)) return court;
  return std::nullopt;
}

Result<std::string> lire_fichier_xmp(const std::string& chemin) {
  auto erreur = [&](const std::string& raison) {
    return echec("Impossible de lire le fichier « " + chemin + " » : " + raison);
  };
  std::error_code ec;
  // The size is read first so that an oversized file is refused before any buffer is allocated for
  // it.
  const std::uintmax_t taille = fs::file_size(chemin, ec);
  if (ec) return erreur(raison_systeme(ec));
  if (taille > k_taille_max) return erreur("il est trop grand pour un fichier .xmp");
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(chemin.c_str(), "rb"),
                                                          &std::fclose);
  if (!f) return erreur(raison_systeme(errno));
  std::string contenu(static_cast<std::size_t>(taille), '\0');
  // The buffer is shrunk to what fread actually returned, so a file that got shorter after its
  // size was read leaves no trailing zero bytes.
  contenu.resize(std::fread(contenu.data(), 1, contenu.size(), f.get()));
  if (std::ferror(f.get())) return erreur(raison_systeme(errno));
  return contenu;
}

Status ecrire_legendes_xmp(const std::string& photo, const std::optional<std::string>& titre,
                           const std::optional<std::string>& commentaire, const DepotXmp& depot) {
  const std::string cible = fichier_xmp_de(photo);
  std::string existant;
  // The existing sidecar may be the short "NAME.xmp". Its content is the starting point, but the
  // result always goes to cible, so the short file is left as it is. A read failure returns here,
  // before anything is written.
  if (const auto present = fichier_xmp_present(photo)) {
    auto lu = lire_fichier_xmp(*present);
    if (!lu.ok()) return echec(lu.error());
    existant = std::move(lu).value();
  }
  const auto paquet = depot.modifier(existant, titre, commentaire);
  if (!paquet.ok()) {
    return echec("Impossible d'écrire le fichier « " + cible + " » : " + paquet.error());
  }
  return ecrire_fichier(cible, paquet.value());
}

}  // namespace galerion
