// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the site's files. Every file goes to a new temporary file of its folder (short
// name of fixed length, exclusive creation) that is renamed over its final name: a failure
// (full disk) never leaves a half-written file or destroys the previous one, and a link
// planted at a final name is replaced, never followed. A page is built whole in memory and
// written in one piece, in UTF-8, ending with CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// One page: the UTF-8 text followed by CR LF.
Status ecrire_page(const std::string& chemin, std::string_view texte_utf8);

// A data file: each UTF-8 line followed by CR LF.
Status ecrire_lignes(const std::string& chemin, const std::vector<std::string>& lignes_utf8);

// Any file of the site: the bytes as they are, through a temporary file renamed into place.
Status ecrire_fichier(const std::string& chemin, std::string_view octets);

// Copies a regular file byte for byte, replacing the destination. Anything else as a
// source (folder, FIFO, device) is refused at once.
Status copier_fichier(const std::string& source, const std::string& destination);

// Creates a folder; an existing folder is fine, a link in the way is replaced by a folder,
// anything else in the way is a failure.
Status creer_dossier(const std::string& chemin);

// Whether a name is one of the writer's temporary files (".galerion-" and six letters or
// digits), which a killed run may leave behind.
bool est_temporaire_galerion(std::string_view nom);

}  // namespace galerion
