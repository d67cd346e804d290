// SPDX-License-Identifier: GPL-3.0-or-later
// Content hashes of the site's files and fingerprints of SSH host keys, as OpenSSH shows
// them ("SHA256:" and the unpadded base64 of the key's SHA-256).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commun/resultat.h"

namespace galerion {

// SHA-256 of a file's bytes, in lower-case hexadecimal.
Result<std::string> hash_fichier(const std::string& chemin);
std::string hash_texte(std::string_view octets);

// "SHA256:..." of a key in SSH wire form.
std::string empreinte_ssh(std::string_view cle_brute);

// The key type named at the start of a key in SSH wire form ("ssh-ed25519"); empty when
// the blob is malformed.
std::string type_cle_ssh(std::string_view cle_brute);

std::string base64(std::string_view octets);
std::optional<std::string> depuis_base64(std::string_view texte);

// A known_hosts line for the key, its host name hashed as OpenSSH does ("|1|sel|hmac"),
// with "[hote]:port" when the port is not 22. sel: 20 bytes.
std::string ligne_hote_connu(const std::string& hote, int port, std::string_view cle_brute,
                             std::string_view sel);

}  // namespace galerion
