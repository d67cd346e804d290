// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/ecriture_fichier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>

#include "commun/raison_systeme.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

constexpr const char* k_prefixe_temporaire = ".galerion-";

Erreur echec_ecriture(const std::string& chemin, int numero) {
  return echec("Impossible d'écrire le fichier « " + chemin + " » : " + raison_systeme(numero));
}

mode_t droits_par_defaut() {
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return static_cast<mode_t>(0666 & ~masque);
}

bool tout_ecrire(int fd, const char* octets, std::size_t taille) {
  while (taille > 0) {
    const ssize_t n = ::write(fd, octets, taille);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    octets += n;
    taille -= static_cast<std::size_t>(n);
  }
  return true;
}

// The one way a file of the site is written: a new temporary file with a short name of
// fixed length, created exclusively in the destination's folder (mkstemp never opens an
// existing name, so never follows a link planted there), filled by `remplir`, then renamed
// over the final name. rename() replaces whatever stands at that name, a link included,
// without following it; a failure leaves the previous file as it was. Returns 0 or errno.
int ecrire_par_temporaire(const std::string& chemin, const std::function<int(int)>& remplir) {
  fs::path dossier = fs::path(chemin).parent_path();
  if (dossier.empty()) dossier = ".";
  std::string modele = (dossier / (std::string(k_prefixe_temporaire) + "XXXXXX")).string();
  const int fd = ::mkstemp(modele.data());
  if (fd < 0) return errno;
  int erreur = 0;
  if (::fchmod(fd, droits_par_defaut()) != 0) erreur = errno;
  if (erreur == 0) erreur = remplir(fd);
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  if (erreur == 0 && ::rename(modele.c_str(), chemin.c_str()) != 0) erreur = errno;
  if (erreur != 0) ::unlink(modele.c_str());
  return erreur;
}

// Whether a regular file (never a link) already holds exactly these bytes: an unchanged
// page is then left as it is, which spares a file creation and a removal per page on an
// album's re-run and keeps its date for the publication.
bool deja_identique(const std::string& chemin, std::string_view octets) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool identique = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) == octets.size()) {
    std::string lu(octets.size(), '\0');
    std::size_t total = 0;
    while (total < lu.size()) {
      const ssize_t n = ::read(fd, lu.data() + total, lu.size() - total);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
    }
    identique = total == lu.size() && lu == octets;
  }
  ::close(fd);
  return identique;
}

Status ecrire_octets(const std::string& chemin, std::string_view octets) {
  if (deja_identique(chemin, octets)) return succes();
  const int erreur = ecrire_par_temporaire(
      chemin, [&](int fd) { return tout_ecrire(fd, octets.data(), octets.size()) ? 0 : errno; });
  if (erreur != 0) return echec_ecriture(chemin, erreur);
  return succes();
}

}  // namespace

bool est_temporaire_galerion(std::string_view nom) {
  const std::string_view prefixe = k_prefixe_temporaire;
  if (nom.size() != prefixe.size() + 6 || nom.substr(0, prefixe.size()) != prefixe) return false;
  for (char ch : nom.substr(prefixe.size())) {
    const bool alnum =
        (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

Status ecrire_fichier(const std::string& chemin, std::string_view octets) {
  return ecrire_octets(chemin, octets);
}

Status ecrire_page(const std::string& chemin, std::string_view texte_utf8) {
  std::string octets(texte_utf8);
  octets += "\r\n";
  return ecrire_octets(chemin, octets);
}

Status ecrire_lignes(const std::string& chemin, const std::vector<std::string>& lignes_utf8) {
  std::string octets;
  for (const auto& ligne : lignes_utf8) {
    octets += ligne;
    octets += "\r\n";
  }
  return ecrire_octets(chemin, octets);
}

Status copier_fichier(const std::string& source, const std::string& destination) {
  // O_NONBLOCK: a FIFO given as a source must not hang the run at open().
  const int entree = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (entree < 0) {
    return echec("Impossible de copier « " + source + " » : " + raison_systeme(errno));
  }
  struct stat st {};
  if (::fstat(entree, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int numero = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(entree);
    return echec("Impossible de copier « " + source + " » : " + raison_systeme(numero) +
                 " (ce n'est pas un fichier ordinaire)");
  }
  int erreur_lecture = 0;
  const int erreur = ecrire_par_temporaire(destination, [&](int sortie) {
    char tampon[65536];
    for (;;) {
      const ssize_t n = ::read(entree, tampon, sizeof tampon);
      if (n == 0) return 0;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        erreur_lecture = errno;
        return erreur_lecture;
      }
      if (!tout_ecrire(sortie, tampon, static_cast<std::size_t>(n))) return errno;
    }
  });
  ::close(entree);
  if (erreur_lecture != 0) {
    return echec("Impossible de copier « " + source + " » : " + raison_systeme(erreur_lecture));
  }
  if (erreur != 0) {
    return echec("Impossible de copier « " + source + " » vers « " + destination +
                 " » : " + raison_systeme(erreur));
  }
  return succes();
}

Status creer_dossier(const std::string& chemin) {
  struct stat st {};
  if (::lstat(chemin.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return succes();
    // A link standing where a folder of the site goes would send its files elsewhere: it
    // is replaced by a real folder, never followed.
    if (S_ISLNK(st.st_mode) && ::unlink(chemin.c_str()) != 0) {
      return echec("Impossible de créer le dossier « " + chemin + " » : " + raison_systeme(errno));
    }
  }
  std::error_code ec;
  if (fs::create_directory(chemin, ec) ||
      (::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    return succes();
  }
  return echec("Impossible de créer le dossier « " + chemin +
               " » : " + raison_systeme(ec ? ec : std::make_error_code(std::errc::file_exists)));
}

}  // namespace galerion
