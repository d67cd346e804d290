// SPDX-License-Identifier: GPL-3.0-or-later
// Photo properties for the pages: the title (XPTitle), comment (XPComment) and capture date
// (DateTimeOriginal) of a photo, as UTF-8 text. Empty texts for what the file does not hold
// or what could not be read.
#pragma once

#include <string>

#include "exif/EXIF_Declare.h"

namespace galerion {

struct ProprietesPhoto {
  std::string titre;        // XPTitle of IFD0
  std::string commentaire;  // XPComment of IFD0
  std::string date;         // DateTimeOriginal of the Exif directory, as stored
};

// Reads the file's header segments and returns its properties; never fails.
ProprietesPhoto ex_if(const std::string& chemin);

// The same properties from a record already read; a later entry with the same tag wins.
ProprietesPhoto aff_exif(const ExifData& infos_exif);

}  // namespace galerion
