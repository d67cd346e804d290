// SPDX-License-Identifier: GPL-3.0-or-later
// What the window and the CLI say of a photo folder before a run: how many photos and videos
// it holds, and how many Live Photo motion parts will not be published.
#pragma once

#include <cstddef>
#include <string>

#include "generator/inventaire_medias.h"

namespace galerion {

// "12 photos (dont 3 PNG) et 3 vidéos trouvées dans « dossier »." ; "1 photo trouvée..." ;
// for none, "Aucune photo ni aucune vidéo dans « dossier »." Without the folder's name
// when `dossier` is empty (the window shows the folder beside it). Live Photo motion parts
// left out are counted in a second sentence, with `pour_les_publier` in brackets after it.
// The photos of other kinds than JPEG and HEIF among those counted, in brackets after the count:
// " (dont 3 PNG, 1 WebP et 2 GIF)"; nothing when there are none.
std::string dont_genres(const GenresPhotos& genres);

std::string annonce_photos_trouvees(const Inventaire& inventaire, const std::string& dossier,
                                    const std::string& pour_les_publier = {});

}  // namespace galerion
