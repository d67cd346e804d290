// SPDX-License-Identifier: GPL-3.0-or-later
// Where the password comes from when none is typed in the window: the environment variable
// GALERION_MOT_DE_PASSE, else the user's ~/.netrc (machine, login, password, default); the
// command line then asks on the terminal. The password is only ever held in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace galerion {

struct EntreeNetrc {
  std::string login;
  std::string mot_de_passe;
};

// The entry for that host (or "default"); when user is given, a machine entry with another
// login does not match.
std::optional<EntreeNetrc> chercher_netrc(std::string_view contenu, const std::string& hote,
                                          const std::string& utilisateur);

// GALERION_MOT_DE_PASSE, then ~/.netrc. login receives the netrc's login when the address
// names no user.
std::optional<std::string> mot_de_passe_connu(const std::string& hote, std::string& utilisateur);


// The first of the user's private keys SFTP tries (id_ed25519, id_ecdsa, id_rsa in
// dossier_ssh, ~/.ssh when empty); empty when there is none.
std::string cle_ssh_utilisateur(const std::string& dossier_ssh = {});

// Whether SFTP has anything to log in with but a password: a key of the user's, or an SSH
// agent.
bool cle_ssh_disponible(const std::string& dossier_ssh = {});

// Overwrites a password's bytes before the string is dropped.
void effacer_secret(std::string& secret);

}  // namespace galerion
