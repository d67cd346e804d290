/*
 * Every writer here funnels into ecrire_octets, which writes the bytes to a sibling file named
 * after the target plus ".tmp-galerion", closes it, then renames it over the target; on any
 * failure the temporary is unlinked and the error carries the system's reason. ecrire_page and
 * ecrire_lignes first turn UTF-8 into Windows-1252 and append CR LF. copier_fichier and
 * creer_dossier go through std::filesystem instead.
 */
#include "generator/site_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "generator/raison_systeme.h"
#include "generator/text_encoding.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

Erreur echec_ecriture(const std::string& chemin, int numero) {
  return echec("Impossible d'écrire le fichier « " + chemin + " » : " + raison_systeme(numero));
}

Status ecrire_octets(const std::string& chemin, std::string_view octets) {
  // The temporary sits in the target's own folder, so the rename stays within one file system;
  // O_TRUNC empties a leftover temporary from an earlier failed run.
  const std::string temporaire = chemin + ".tmp-galerion";
  const int fd = open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return echec_ecriture(chemin, errno);
  std::size_t ecrit = 0;
  // write may take fewer bytes than asked, so the loop advances by what it took; empty input skips
  // the loop and yields an empty file.
  while (ecrit < octets.size()) {
    const ssize_t n = write(fd, octets.data() + ecrit, octets.size() - ecrit);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is saved before close and unlink, which may overwrite it.
      const int numero = errno;
      close(fd);
      unlink(temporaire.c_str());
      return echec_ecriture(chemin, numero);
    }
    ecrit += static_cast<std::size_t>(n);
  }
  // close can still report a failed write, so its result is checked before the rename.
  if (close(fd) != 0) {
    const int numero = errno;
    unlink(temporaire.c_str());
    return echec_ecriture(chemin, numero);
  }
  if (rename(temporaire.c_str(), chemin.c_str()) != 0) {
    const int numero = errno;
    unlink(temporaire.c_str());
    return echec_ecriture(chemin, numero);
  }
  return succes();
}

}  // namespace

Status ecrire_fichier(const std::string& chemin, std::string_view octets) {
  return ecrire_octets(chemin, octets);
}

Status ecrire_page(const std::string& chemin, std::string_view texte_utf8) {
  std::string octets = vers_cp1252(texte_utf8);
  octets += "\r\n";
  return ecrire_octets(chemin, octets);
}

// CR LF follows every line, the last included; an empty vector writes an empty file.
Status ecrire_lignes(const std::string& chemin, const std::vector<std::string>& lignes_utf8) {
  std::string octets;
  for (const auto& ligne : lignes_utf8) {
    octets += vers_cp1252(ligne);
    octets += "\r\n";
  }
  return ecrire_octets(chemin, octets);
}

Status copier_fichier(const std::string& source, const std::string& destination) {
  std::error_code ec;
  // A missing source sets no error code, so the reason given falls back to "no such file"; a
  // folder as source is refused too.
  if (!fs::is_regular_file(source, ec)) {
    return echec("Impossible de copier « " + source + " » : " +
                 raison_systeme(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)));
  }
  fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    return echec("Impossible de copier « " + source + " » vers « " + destination + " » : " +
                 raison_systeme(ec));
  }
  return succes();
}

Status creer_dossier(const std::string& chemin) {
  std::error_code ec;
  // An existing folder makes create_directory return false, and is_directory then accepts it; when
  // no error code was set, the reason reported is "file exists".
  if (fs::create_directory(chemin, ec) || fs::is_directory(chemin)) return succes();
  return echec("Impossible de créer le dossier « " + chemin + " » : " +
               raison_systeme(ec ? ec : std::make_error_code(std::errc::file_exists)));
}

}  // namespace galerion
