// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/fichier_atomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "commun/raison_systeme.h"

namespace cresizer {
namespace {

// The temporary file in progress, for the signal handler (which may only call unlink).
char g_temporaire[4096];
volatile std::sig_atomic_t g_temporaire_actif = 0;
volatile std::sig_atomic_t g_enfant = 0;

extern "C" void nettoyer_et_quitter(int signal) {
  // Dead before the name goes: a program still opening it could otherwise create it again.
  if (g_enfant > 0) {
    ::kill(static_cast<pid_t>(g_enfant), SIGKILL);
    ::waitpid(static_cast<pid_t>(g_enfant), nullptr, 0);
  }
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

// Creates the temporary file for `destination` (its name in g_temporaire) with the default
// permissions; the descriptor, or -1 with errno set.
int creer_temporaire(const std::string& destination) {
  std::filesystem::path dossier = std::filesystem::path(destination).parent_path();
  if (dossier.empty()) dossier = ".";
  const std::string modele = (dossier / ".cresizer-XXXXXX").string();
  if (modele.size() >= sizeof g_temporaire) {
    errno = ENAMETOOLONG;
    return -1;
  }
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
  if (fd < 0) {
    errno = erreur_creation;
    return -1;
  }
  if (::fchmod(fd, droits_par_defaut()) != 0) {
    const int erreur = errno;
    ::close(fd);
    sigprocmask(SIG_BLOCK, &tous, &avant);
    ::unlink(g_temporaire);
    g_temporaire_actif = 0;
    sigprocmask(SIG_SETMASK, &avant, nullptr);
    errno = erreur;
    return -1;
  }
  return fd;
}

// Renames the temporary file over `destination`, or removes it; errno of the failure or 0.
int conclure_temporaire(const std::string& destination, int erreur) {
  sigset_t tous, avant;
  sigfillset(&tous);
  sigprocmask(SIG_BLOCK, &tous, &avant);
  if (erreur == 0 && ::rename(g_temporaire, destination.c_str()) != 0) erreur = errno;
  if (erreur != 0) ::unlink(g_temporaire);
  g_temporaire_actif = 0;
  sigprocmask(SIG_SETMASK, &avant, nullptr);
  return erreur;
}

}  // namespace

void surveiller_enfant(pid_t pid) { g_enfant = static_cast<std::sig_atomic_t>(pid); }

void installer_nettoyage_signaux() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, nettoyer_et_quitter);
  // A reader that went away must not kill the program before it removes its temporary file.
  std::signal(SIGPIPE, SIG_IGN);
}

galerion::Status ecrire_atomiquement(const std::string& destination,
                                     std::span<const std::uint8_t> octets) {
  const int fd = creer_temporaire(destination);
  if (fd < 0) return echec_ecriture(destination, errno);
  int erreur = 0;
  if (!tout_ecrire(fd, octets)) erreur = errno;
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  erreur = conclure_temporaire(destination, erreur);
  if (erreur != 0) return echec_ecriture(destination, erreur);
  return galerion::succes();
}

galerion::Result<FichierTemporaire> FichierTemporaire::creer(const std::string& destination) {
  const int fd = creer_temporaire(destination);
  if (fd < 0) return echec_ecriture(destination, errno);
  ::close(fd);
  FichierTemporaire t;
  t.chemin_ = g_temporaire;
  t.destination_ = destination;
  t.actif_ = true;
  return t;
}

FichierTemporaire::FichierTemporaire(FichierTemporaire&& autre) noexcept
    : chemin_(std::move(autre.chemin_)),
      destination_(std::move(autre.destination_)),
      actif_(std::exchange(autre.actif_, false)) {}

FichierTemporaire::~FichierTemporaire() {
  if (actif_) conclure_temporaire(destination_, ECANCELED);
}

galerion::Status FichierTemporaire::ajouter(std::span<const std::uint8_t> octets) {
  // Never through a link: the name is ours, but the folder is not only ours.
  const int fd = ::open(chemin_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return echec_ecriture(destination_, errno);
  int erreur = 0;
  if (!tout_ecrire(fd, octets)) erreur = errno;
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  if (erreur != 0) return echec_ecriture(destination_, erreur);
  return galerion::succes();
}

galerion::Status FichierTemporaire::remplacer() {
  actif_ = false;
  const int erreur = conclure_temporaire(destination_, 0);
  if (erreur != 0) return echec_ecriture(destination_, erreur);
  return galerion::succes();
}

}  // namespace cresizer
