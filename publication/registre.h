// SPDX-License-Identifier: GPL-3.0-or-later
// The record of what arrived at one destination: for each file the program sent, its size
// and content hash. Kept on the user's machine (XDG state folder), one record per
// destination, rewritten whole through a temporary file. It only ever holds files that
// really arrived, so a lost or stale record at worst makes a file go again.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "commun/resultat.h"

namespace galerion {

struct FichierEnvoye {
  std::uint64_t taille = 0;
  std::string hash;  // SHA-256, hexadecimal
};

// Relative path in the site ("jpeg/IMG1.JPG") -> what was sent.
using Registre = std::map<std::string, FichierEnvoye>;

// $XDG_STATE_HOME/galerion/publications/, else ~/.local/state/galerion/publications/.
std::string dossier_registres();

// A missing record is an empty one (first publication, another machine).
Result<Registre> lire_registre(const std::string& chemin);
// Creates the record's folder when missing.
Status ecrire_registre(const std::string& chemin, const Registre& registre,
                       const std::string& adresse);

}  // namespace galerion
