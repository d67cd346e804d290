// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder (chemin_appli): the folder of the running executable, where the other
// programs (cresizer) and the delivered data files lie. Found through the executable's own
// path, never through the current directory.
#pragma once

#include <string>

#include "commun/resultat.h"

namespace galerion {

// Folder of the running executable, with a trailing "/".
Result<std::string> dossier_programme();

// Appends "/" when the path does not already end with one (a root stays "/").
std::string avec_barre_finale(std::string chemin);

}  // namespace galerion
