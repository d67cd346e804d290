// SPDX-License-Identifier: GPL-3.0-or-later
// The one way this program starts another: from an argument vector, never through a shell,
// so that no file name can change what runs. The caller chooses what becomes of the child's
// standard input, output and error (/dev/null, a pipe, a file). The child leads a process
// group of its own, so that stopping it stops what it started too, and it is sent a signal
// when the thread that started it ends (the parent-death signal), so that a run that is
// killed leaves nothing working for nobody. What a pipe brings is read as it comes or cut
// into lines; the end is awaited with or without a time-out; a child still running when its
// Processus goes is killed with its group and reaped.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// What becomes of one of the child's standard streams.
struct Redirection {
  enum class Genre { nul, tube, fichier, herite };
  Genre genre = Genre::nul;
  std::string chemin;  // fichier: read for the input; created or emptied for an output

  static Redirection nul() { return {}; }
  static Redirection tube() { return {Genre::tube, {}}; }
  static Redirection fichier(std::string chemin) { return {Genre::fichier, std::move(chemin)}; }
  static Redirection herite() { return {Genre::herite, {}}; }
};

enum class Canal { entree = 0, sortie = 1, erreurs = 2 };

struct Demarrage {
  // arguments[0] is the program: a path, or a name looked up in PATH. A file that is not a
  // program is refused, never handed to a shell.
  std::vector<std::string> arguments;
  Redirection entree, sortie, erreurs;  // /dev/null unless told otherwise
  bool propre_groupe = true;
  // Sent to the child when the thread that started it ends; 0: none. A child whose starter
  // ended before this could be set ends at once, without running the program.
  int signal_fin_parent = SIGKILL;
  // Called in this process as soon as the child exists, every signal blocked: for a signal
  // handler that must know the child before any signal can come.
  std::function<void(pid_t)> au_depart;
  // A longer line keeps only its beginning: a runaway child cannot fill the memory.
  std::size_t longueur_ligne_max = 16384;
};

// What stopped a start, for a caller that words it its own way.
struct EchecDemarrage {
  enum class Etape {
    fichier,    // a file to redirect to could not be opened
    tube,       // no pipe could be made
    creation,   // no process could be made
    programme,  // the process was made, but the program could not be run (absent, not a program)
  };
  Etape etape = Etape::creation;
  int numero = 0;  // the system's error number
};

// How a child ended.
struct FinProcessus {
  bool disparu = false;  // reaped by someone else (SIGCHLD ignored): how it ended is lost
  int etat = 0;          // as waitpid gives it

  // The exit status; -1 when killed by a signal or gone.
  int code() const;
  // The signal that killed it; 0 otherwise.
  int signal() const;
};

class Processus {
 public:
  // Fails with a French message naming the program (or the file that could not be opened);
  // `echec`, when given, is told what failed. A program that cannot be run is known here,
  // its process already reaped.
  static Result<Processus> demarrer(const Demarrage& demarrage, EchecDemarrage* echec = nullptr);

  Processus(Processus&& autre) noexcept;
  Processus& operator=(Processus&& autre) noexcept;
  Processus(const Processus&) = delete;
  Processus& operator=(const Processus&) = delete;
  ~Processus();

  pid_t pid() const { return pid_; }
  // This side of a pipe, for poll(); -1 when the stream is no pipe or the pipe is closed.
  int descripteur(Canal canal) const { return fd_[static_cast<std::size_t>(canal)]; }
  void fermer(Canal canal);

  // Reads what the pipe holds now, handed over in pieces; with jusqu_a_la_fin, waits for more
  // until the child closes it. false once the pipe has ended (it is then closed).
  bool lire(Canal canal, const std::function<void(std::string_view)>& recevoir,
            bool jusqu_a_la_fin = false);
  // The same cut into lines, without their "\n"; at the end, the last line even without one.
  bool lire_lignes(Canal canal, const std::function<void(std::string_view)>& ligne,
                   bool jusqu_a_la_fin = false);
  // Reads the output and error pipes together until both end. A receiver that returns false
  // has its pipe closed: the rest is not read.
  void lire_tout(const std::function<bool(std::string_view)>& sortie,
                 const std::function<bool(std::string_view)>& erreurs);
  // Writes to the input pipe, waiting while it is full: the child must read it. A child that
  // closed its input gives a failure, never SIGPIPE.
  Status ecrire(std::string_view octets);

  // Sends `signal` to the child's group (to the child alone when it has none); nothing once
  // the child is reaped, so that no other process can be hit.
  void signaler(int signal);
  // Reaps the child if it ends within `delai` (0: only looks); nullopt while it runs.
  std::optional<FinProcessus> attendre(std::chrono::milliseconds delai);
  // Reaps the child, however long it takes.
  FinProcessus attendre();
  // SIGTERM to the group, which lets the child clean up; SIGKILL if it has not ended after
  // `grace`; reaped.
  FinProcessus arreter(std::chrono::milliseconds grace);

 private:
  Processus() = default;
  void fermer_tout();
  std::optional<FinProcessus> recolter(bool bloquant);

  pid_t pid_ = -1;
  bool groupe_ = false;
  std::string programme_;
  std::array<int, 3> fd_{-1, -1, -1};  // this side of the pipes, by Canal
  int pidfd_ = -1;                     // readable once the child ends; -1 where unavailable
  std::size_t longueur_ligne_max_ = 0;
  std::array<std::string, 3> ligne_;  // the line being received, by Canal
  std::optional<FinProcessus> fin_;
};

}  // namespace galerion
