// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes/choix_vignette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exif/EXIF_Read.h"
#include "exif/orientation.h"
#include "exif/video_metadata.h"

namespace galerion {

// Orientation 6 is one clockwise quarter; 5 is a mirror, then three quarters. 1 and any value
// outside 2 to 8 give no turn.
Redressement redressement_exif(int orientation) {
  switch (orientation) {
    case 2:
      return {true, 0};
    case 3:
      return {false, 2};
    case 4:
      return {true, 2};
    case 5:
      return {true, 3};
    case 6:
      return {false, 1};
    case 7:
      return {true, 1};
    case 8:
      return {false, 3};
    default:
      return {};
  }
}

ChoixVignette choisir_vignette(const std::string& chemin, int cote) {
  ChoixVignette choix;
  const auto entete = LoadFileBytes(chemin);
  if (!entete) return choix;
  // The video test runs only when the file is not HEIF.
  const bool video = !entete->heif && IsVideo(entete->bytes);
  if (entete->heif || video) {
    choix.genre = ChoixVignette::Genre::copie_resizer;
    choix.marque_lecture = video;
    choix.largeur_copie = cote;
    // A portrait HEIF is asked narrower: with cote 200 and 3000×4000, the width is
    // round(200×3000/4000) = 150. A landscape one keeps cote as its width.
    if (entete->heif && entete->heif_height > entete->heif_width && entete->heif_width > 0) {
      choix.largeur_copie =
          std::max(1, static_cast<int>(std::lround(static_cast<double>(cote) * entete->heif_width /
                                                   entete->heif_height)));
    }
    return choix;
  }
  std::uint32_t longueur = 0;
  ExifData exif = ReadExifData(entete->bytes, longueur);
  // Without a thumbnail the genre stays photo.
  if (!exif.Thumbnail.empty()) {
    choix.genre = ChoixVignette::Genre::vignette_exif;
    choix.octets = std::move(exif.Thumbnail);
    choix.redressement = redressement_exif(OrientationFromJpeg(entete->bytes));
  }
  return choix;
}

PictureSize taille_vignette(ChoixVignette::Genre genre, PictureSize image, int cote) {
  if (genre == ChoixVignette::Genre::copie_resizer && image.width <= cote && image.height <= cote) {
    return image;
  }
  // A size that is not known fills the square box.
  if (image.width <= 0 || image.height <= 0) return {cote, cote};
  // Computed in 64 bits so that cote times a side cannot overflow. For cote 200 and 400×300,
  // largeur is 266, more than 200, so the result is {200, 200×300/400 = 150}; for 300×400 it is
  // {150, 200}.
  const std::int64_t largeur = std::int64_t{cote} * image.width / image.height;
  if (largeur <= cote) return {std::max(1, static_cast<int>(largeur)), cote};
  return {cote, std::max(1, static_cast<int>(std::int64_t{cote} * image.height / image.width))};
}

}  // namespace galerion
