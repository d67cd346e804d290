#include "tools/cresizer/fichier_atomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "generator/raison_systeme.h"

namespace cresizer {
namespace {

// The temporary file in progress, for the signal handler (which may only call unlink).
char g_temporaire[4096];
volatile std::sig_atomic_t g_temporaire_actif = 0;

extern "C" void nettoyer_et_quitter(int signal) {
  if (g_temporaire_actif) ::unlink(g_temporaire);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

mode_t droits_par_defaut() {
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return static_cast<mode_t>(0666 & ~masque);
}

galerion::Erreur echec_ecriture(const std::string& destination, int numero) {
  return galerion::echec("impossible d'écrire « " + destination +
                         " » : " + galerion::raison_systeme(numero));
}

bool tout_ecrire(int fd, std::span<const std::uint8_t> octets) {
  while (!octets.empty()) {
    const ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    octets = octets.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void installer_nettoyage_signaux() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, nettoyer_et_quitter);
  // A reader that went away must not kill the program before it removes its temporary file.
  std::signal(SIGPIPE, SIG_IGN);
}

galerion::Status ecrire_atomiquement(const std::string& destination,
                                     std::span<const std::uint8_t> octets) {
  std::filesystem::path dossier = std::filesystem::path(destination).parent_path();
  if (dossier.empty()) dossier = ".";
  const std::string modele = (dossier / ".cresizer-XXXXXX").string();
  if (modele.size() >= sizeof g_temporaire) return echec_ecriture(destination, ENAMETOOLONG);
  std::memcpy(g_temporaire, modele.c_str(), modele.size() + 1);

  // Blocked signals while the handler's path changes hands, so it never unlinks a name
  // that mkstemp has not created (or that has already become the destination).
  sigset_t tous, avant;
  sigfillset(&tous);
  sigprocmask(SIG_BLOCK, &tous, &avant);
  const int fd = ::mkstemp(g_temporaire);
  const int erreur_creation = errno;
  if (fd >= 0) g_temporaire_actif = 1;
  sigprocmask(SIG_SETMASK, &avant, nullptr);
  if (fd < 0) return echec_ecriture(destination, erreur_creation);

  int erreur = 0;
  if (::fchmod(fd, droits_par_defaut()) != 0 || !tout_ecrire(fd, octets)) erreur = errno;
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  sigprocmask(SIG_BLOCK, &tous, &avant);
  if (erreur == 0 && ::rename(g_temporaire, destination.c_str()) != 0) erreur = errno;
  if (erreur != 0) ::unlink(g_temporaire);
  g_temporaire_actif = 0;
  sigprocmask(SIG_SETMASK, &avant, nullptr);
  if (erreur != 0) return echec_ecriture(destination, erreur);
  return galerion::succes();
}

}  // namespace cresizer
