// What the window and the CLI say of a photo folder before a run: how many photos it holds.
#pragma once

#include <cstddef>
#include <string>

namespace galerion {

// "12 photos trouvées dans « dossier » (JPEG et HEIC)." ; "1 photo trouvée..." ; for none,
// "Aucune photo JPEG ni HEIC dans « dossier »." Without the folder's name when `dossier` is
// empty (the window shows the folder beside it).
std::string annonce_photos_trouvees(std::size_t nb_photos, const std::string& dossier);

}  // namespace galerion
