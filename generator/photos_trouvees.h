// SPDX-License-Identifier: GPL-3.0-or-later
// What the window and the CLI say of a photo folder before a run: how many photos and videos
// it holds, and how many Live Photo motion parts will not be published.
#pragma once

#include <cstddef>
#include <string>

#include "generator/inventaire_medias.h"

namespace galerion {

// "12 photos et 3 vidéos trouvées dans « dossier »." ; "1 photo trouvée..." ; for none,
// "Aucune photo JPEG ou HEIC ni aucune vidéo dans « dossier »." Without the folder's name
// when `dossier` is empty (the window shows the folder beside it). Live Photo motion parts
// left out are counted in a second sentence, with `pour_les_publier` in brackets after it.
std::string annonce_photos_trouvees(const Inventaire& inventaire, const std::string& dossier,
                                    const std::string& pour_les_publier = {});

}  // namespace galerion
