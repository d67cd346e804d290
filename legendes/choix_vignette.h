// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture the caption window shows for a photo, turned how, and at what size. A HEIF
// photo or a video (told by content, whatever the name) gets a copy made by the resizer, a
// video's with the play mark; a JPEG shows its EXIF thumbnail when it has one, turned upright
// by the photo's orientation (a camera stores it unturned, like the photo); anything else is
// the photo itself, decoded reduced. The window decodes the picture and shows it as told here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exif/picture_size.h"

namespace galerion {

// How a stored picture is turned upright: first mirrored (left and right swapped), then
// turned clockwise by quarters.
struct Redressement {
  bool miroir = false;
  int quarts = 0;  // 0 to 3
  bool operator==(const Redressement&) const = default;
};

// The turn an EXIF Orientation (1 to 8) asks for; none for any other value.
Redressement redressement_exif(int orientation);

struct ChoixVignette {
  enum class Genre {
    copie_resizer,  // a copy made by the resizer, largeur_copie pixels wide
    vignette_exif,  // the EXIF thumbnail, in `octets`; the photo when it cannot be decoded
    photo,          // the photo itself, turned upright by its own orientation
  };
  Genre genre = Genre::photo;
  int largeur_copie = 0;
  bool marque_lecture = false;  // a video: its copy has the play mark
  std::vector<std::uint8_t> octets;
  Redressement redressement;  // for the EXIF thumbnail
};

// The choice for the file at `chemin`, its thumbnail to fit a box of `cote` pixels: a
// portrait HEIF photo is asked at the width that fits the box (a video's size is not known
// before its copy is made). A file that cannot be read is left to the picture decoder.
ChoixVignette choisir_vignette(const std::string& chemin, int cote);

// The size a picture of `image` is shown at in a box of `cote` × `cote` pixels: proportions
// kept, rounded down, at least one pixel each way. The resizer's copy that already fits keeps
// its size; any other picture fills the box, a small one enlarged.
PictureSize taille_vignette(ChoixVignette::Genre genre, PictureSize image, int cote);

}  // namespace galerion
