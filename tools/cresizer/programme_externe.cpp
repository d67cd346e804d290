// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/programme_externe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"

namespace cresizer {
namespace {

// Of a program's standard error, only the end tells why it failed.
constexpr std::size_t k_erreurs_max = 4096;

void fermer(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void devenir(char* const* argv, pid_t parent, int sortie, int erreurs,
                          int echec_exec) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  // The resizer's handlers and its ignored SIGPIPE are no business of the program.
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
  sigset_t vide;
  sigemptyset(&vide);
  ::sigprocmask(SIG_SETMASK, &vide, nullptr);
  const int nul = ::open("/dev/null", O_RDONLY);
  if (nul < 0 || ::dup2(nul, 0) < 0 || ::dup2(sortie, 1) < 0 || ::dup2(erreurs, 2) < 0) {
    ::_exit(127);
  }
  ::execvp(argv[0], argv);
  const int numero = errno;
  (void)!::write(echec_exec, &numero, sizeof numero);
  ::_exit(127);
}

}  // namespace

std::string programme_video(const std::string& nom, const char* variable) {
  const char* valeur = std::getenv(variable);
  if (valeur != nullptr && *valeur != '\0') return valeur;
  return nom;
}

galerion::Result<FinProgramme> executer_programme(const Lancement& l) {
  int sortie[2], erreurs[2], echec_exec[2];
  if (::pipe2(sortie, O_CLOEXEC) != 0) {
    return galerion::echec("impossible de lancer « " + l.arguments.at(0) +
                           " » : " + galerion::raison_systeme(errno));
  }
  if (::pipe2(erreurs, O_CLOEXEC) != 0 || ::pipe2(echec_exec, O_CLOEXEC) != 0) {
    const int numero = errno;
    ::close(sortie[0]);
    ::close(sortie[1]);
    return galerion::echec("impossible de lancer « " + l.arguments.at(0) +
                           " » : " + galerion::raison_systeme(numero));
  }
  std::vector<char*> argv;
  for (const auto& a : l.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t parent = ::getpid();
  // Blocked until the child is known to the SIGTERM handler, so that it is never left behind.
  sigset_t tous, avant;
  sigfillset(&tous);
  ::sigprocmask(SIG_BLOCK, &tous, &avant);
  const pid_t pid = ::fork();
  if (pid == 0) devenir(argv.data(), parent, sortie[1], erreurs[1], echec_exec[1]);
  const int erreur_fork = errno;
  if (pid > 0) galerion::surveiller_enfant(pid);
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
  ::close(sortie[1]);
  ::close(erreurs[1]);
  ::close(echec_exec[1]);
  if (pid < 0) {
    ::close(sortie[0]);
    ::close(erreurs[0]);
    ::close(echec_exec[0]);
    return galerion::echec("impossible de lancer « " + l.arguments.at(0) +
                           " » : " + galerion::raison_systeme(erreur_fork));
  }

  FinProgramme fin;
  int numero = 0;
  ssize_t n;
  do {
    n = ::read(echec_exec[0], &numero, sizeof numero);
  } while (n < 0 && errno == EINTR);
  ::close(echec_exec[0]);
  if (n == static_cast<ssize_t>(sizeof numero)) fin.introuvable = true;

  int fds[2] = {sortie[0], erreurs[0]};
  char tampon[65536];
  while (fds[0] >= 0 || fds[1] >= 0) {
    pollfd p[2];
    nfds_t k = 0;
    for (int fd : fds) {
      if (fd >= 0) p[k++] = {fd, POLLIN, 0};
    }
    if (::poll(p, k, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < k; ++i) {
      if (p[i].revents == 0) continue;
      n = ::read(p[i].fd, tampon, sizeof tampon);
      if (n < 0 && errno == EINTR) continue;
      const bool est_sortie = p[i].fd == fds[0];
      if (n <= 0) {
        fermer(est_sortie ? fds[0] : fds[1]);
        continue;
      }
      const auto taille = static_cast<std::size_t>(n);
      if (!est_sortie) {
        fin.erreurs.append(tampon, taille);
        if (fin.erreurs.size() > 2 * k_erreurs_max) {
          fin.erreurs.erase(0, fin.erreurs.size() - k_erreurs_max);
        }
      } else if (l.au_fil) {
        l.au_fil(std::string_view(tampon, taille));
      } else if (fin.sortie.size() + taille > l.sortie_max) {
        // A picture or a probe larger than any that could be right: stop reading.
        fin.sortie_coupee = true;
        ::kill(pid, SIGKILL);
        fermer(fds[0]);
      } else {
        fin.sortie.insert(fin.sortie.end(), tampon, tampon + taille);
      }
    }
  }
  fermer(fds[0]);
  fermer(fds[1]);
  int etat = 0;
  while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
  }
  galerion::surveiller_enfant(0);
  fin.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  if (fin.erreurs.size() > k_erreurs_max) {
    fin.erreurs.erase(0, fin.erreurs.size() - k_erreurs_max);
  }
  return fin;
}

}  // namespace cresizer
