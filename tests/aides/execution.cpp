// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/aides/execution.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace galerion::test {

Execution executer(const std::vector<std::string>& arguments) {
  int sortie[2], erreurs[2];
  if (::pipe(sortie) != 0) throw std::runtime_error("pipe");
  if (::pipe(erreurs) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(sortie[1], 1);
    ::dup2(erreurs[1], 2);
    // Every original descriptor is closed in the child. A pipe's write end left open here would
    // keep the parent's read from ever seeing end of file.
    for (const int d : {sortie[0], sortie[1], erreurs[0], erreurs[1]}) ::close(d);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // execvp takes char* but does not write through it. The strings live in `arguments`, which
    // lasts until exec replaces the process.
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(sortie[1]);
  ::close(erreurs[1]);
  // Both read together: a program that fills one pipe while the other is waited on would
  // never end.
  Execution e;
  pollfd tubes[2] = {{sortie[0], POLLIN, 0}, {erreurs[0], POLLIN, 0}};
  std::string* textes[2] = {&e.sortie, &e.erreurs};
  int ouverts = 2;
  char tampon[4096];
  while (ouverts > 0) {
    // A failed poll, for instance one interrupted by a signal, is simply retried.
    if (::poll(tubes, 2, -1) < 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (tubes[k].fd < 0 || tubes[k].revents == 0) continue;
      // A hang-up also sets revents, and read then returns 0. That zero, or any error other than
      // EINTR, is taken as the end of that pipe.
      const ssize_t n = ::read(tubes[k].fd, tampon, sizeof tampon);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        textes[k]->append(tampon, static_cast<std::size_t>(n));
      } else {
        ::close(tubes[k].fd);
        // poll skips negative descriptors, so a closed pipe no longer wakes the loop.
        tubes[k].fd = -1;
        --ouverts;
      }
    }
  }
  int statut = 0;
  pid_t fini;
  do {
    fini = ::waitpid(pid, &statut, 0);
  } while (fini < 0 && errno == EINTR);
  // A child killed by a signal, or a failed waitpid, gives -1. A program that could not be exec'd
  // gives 127 through _exit above.
  e.code = fini == pid && WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  return e;
}

// Quotes toggle, so several quoted parts join into one word, and a lone '' yields an empty word:
// "a 'b c'd ''" gives "a", "b cd", "". An unclosed quote keeps the rest of the line in one word.
std::vector<std::string> mots(const std::string& ligne) {
  std::vector<std::string> liste;
  std::string mot;
  bool dans_un_mot = false, entre_apostrophes = false;
  for (const char c : ligne) {
    if (c == '\'') {
      entre_apostrophes = !entre_apostrophes;
      dans_un_mot = true;
    } else if ((c == ' ' || c == '\t' || c == '\n') && !entre_apostrophes) {
      if (dans_un_mot) liste.push_back(mot);
      mot.clear();
      dans_un_mot = false;
    } else {
      mot += c;
      dans_un_mot = true;
    }
  }
  if (dans_un_mot) liste.push_back(mot);
  return liste;
}

std::string sortie_programme(const std::vector<std::string>& arguments) {
  Execution e = executer(arguments);
  // Any non-zero status counts as failure, 127 included, and gives an empty string even if
  // something was printed.
  return e.code == 0 ? std::move(e.sortie) : std::string();
}

}  // namespace galerion::test
