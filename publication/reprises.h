// SPDX-License-Identifier: GPL-3.0-or-later
// What follows a failed operation on the server. A passing failure (the connection cut, a
// time-out, a busy server) is tried again after a growing pause, on a fresh connection when
// the old one may be broken, while the other connections carry on; a refusal (password,
// permission, full disk, host key, certificate) is final at once.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "publication/transfert.h"

namespace galerion {

enum class Reprise { jamais, meme_connexion, nouvelle_connexion };

// What this publication knows of the server so far.
enum class Contact {
  aucun,     // nothing answered yet
  atteint,   // the server answered
  connecte,  // an operation went through: the login was accepted
};

// Before any answer, a refused connection, an unknown name or a time-out mean a wrong
// address, not a hiccup, and the user learns it at once; likewise a refused login before
// one was accepted. Once the same login went through, a refusal of it is the connection
// failing under way (an SSH connection cut during its login says so) or a busy server.
Reprise reprise_apres(NatureEchec nature, Contact contact);

// A failure only a server that was reached can give.
bool montre_le_serveur(NatureEchec nature);

// Waits for duree, in short steps, and returns early once abandon() is true (the user
// stopped, another connection failed for good).
void attendre_ou_abandonner(std::chrono::milliseconds duree, const std::function<bool()>& abandon);

struct Reprises {
  // One pause before each new try: as many new tries as pauses.
  std::vector<std::chrono::milliseconds> pauses{std::chrono::seconds(1), std::chrono::seconds(2),
                                                std::chrono::seconds(4)};
  // The tests put their own here, so that they never sleep.
  std::function<void(std::chrono::milliseconds, const std::function<bool()>&)> attendre =
      attendre_ou_abandonner;
};

}  // namespace galerion
