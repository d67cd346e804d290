// Writing the site's files. A page is built whole in memory and written in one piece, in
// Windows-1252, ending with CR LF; it goes to a temporary file that is renamed into place,
// so a failure (full disk) never leaves a half-written page or destroys the previous one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generator/result.h"

namespace galerion {

// One page: the UTF-8 text encoded to Windows-1252, followed by CR LF.
Status ecrire_page(const std::string& chemin, std::string_view texte_utf8);

// A data file: each line encoded to Windows-1252 and followed by CR LF.
Status ecrire_lignes(const std::string& chemin, const std::vector<std::string>& lignes_utf8);

// Any file of the site: the bytes as they are, through a temporary file renamed into place.
Status ecrire_fichier(const std::string& chemin, std::string_view octets);

// Copies a file byte for byte, replacing the destination.
Status copier_fichier(const std::string& source, const std::string& destination);

// Creates a folder; an existing folder is fine, anything else in the way is a failure.
Status creer_dossier(const std::string& chemin);

}  // namespace galerion
