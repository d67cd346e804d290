// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/registre.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "publication/cle_hote.h"

namespace galerion {
namespace {

// lire_registre rejects a record whose first line is not exactly this text. Changing it makes
// every existing record unreadable, and the user is then told to delete it.
constexpr const char* k_entete = "galerion-publication 1";

}  // namespace

std::string dossier_registres() {
  const char* etat = std::getenv("XDG_STATE_HOME");
  // A relative XDG path is to be ignored, as the base directory convention says.
  std::string base =
      etat != nullptr && etat[0] == '/' ? std::string(etat) : dossier_personnel() + "/.local/state";
  // The trailing slash lets callers append a record's file name directly.
  return base + "/galerion/publications/";
}

Result<Registre> lire_registre(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    // A failed open means an empty record only when the file is missing. Any other failure, such
    // as a refused permission, is reported instead, since an empty record would send everything
    // again.
    if (errno == ENOENT || !std::filesystem::exists(chemin)) return Registre{};
    return echec("Impossible de lire le registre de publication « " + chemin +
                 " » : " + raison_systeme(errno));
  }
  auto illisible = [&] {
    return echec("Le registre de publication « " + chemin +
                 " » est illisible ; supprimez-le pour tout renvoyer.");
  };
  std::string ligne;
  if (!std::getline(f, ligne) || ligne != k_entete) return illisible();
  Registre registre;
  while (std::getline(f, ligne)) {
    // Blank lines and "# " lines are skipped, which covers the address line that ecrire_registre
    // writes second.
    if (ligne.empty() || ligne.rfind("# ", 0) == 0) continue;
    // "<hash> <size> <path>": the path last, as it may hold blanks.
    const std::size_t a = ligne.find(' ');
    const std::size_t b = a == std::string::npos ? a : ligne.find(' ', a + 1);
    // In a line like "<64 hex> 1234 jpeg/A B.JPG", a is 64 and b is 69, so the path is "jpeg/A
    // B.JPG". An empty size (b == a + 1) or an empty path is rejected.
    if (b == std::string::npos || a != 64 || b == a + 1 || b + 1 >= ligne.size()) {
      return illisible();
    }
    const std::string hash = ligne.substr(0, a);
    const std::string taille = ligne.substr(a + 1, b - a - 1);
    // Only lowercase hexadecimal is accepted. The size is capped at 19 digits, which always fits
    // in 64 bits, so stoull cannot overflow.
    if (hash.find_first_not_of("0123456789abcdef") != std::string::npos || taille.size() > 19 ||
        taille.find_first_not_of("0123456789") != std::string::npos) {
      return illisible();
    }
    // If a path appears twice, its later line wins.
    registre[ligne.substr(b + 1)] = FichierEnvoye{std::stoull(taille), hash};
  }
  return registre;
}

Status ecrire_registre(const std::string& chemin, const Registre& registre,
                       const std::string& adresse) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path(), ec);
  if (ec) {
    return echec("Impossible de créer le dossier du registre de publication « " +
                 std::filesystem::path(chemin).parent_path().string() +
                 " » : " + raison_systeme(ec));
  }
  std::ostringstream texte;
  // The address goes on a "# " line, so it is for people reading the file, not for lire_registre.
  texte << k_entete << "\n# " << adresse << "\n";
  for (const auto& [nom, envoye] : registre) {
    texte << envoye.hash << ' ' << envoye.taille << ' ' << nom << '\n';
  }
  return ecrire_fichier(chemin, texte.str());
}

}  // namespace galerion
