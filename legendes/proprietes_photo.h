// SPDX-License-Identifier: GPL-3.0-or-later
// What a run asks of a photo or a video: its title, comment and date for the pages.
#pragma once

#include <string>

#include "exif/proprietes_exif.h"
#include "legendes/choix_legendes.h"
#include "legendes/depot_xmp.h"

namespace galerion {

// legendes_etendues false: XPTitle, XPComment and DateTimeOriginal only, exactly as ex_if, and
// for a video (told by its content) its own title, comment and date; true: the first non-empty
// value of every source (choix_legendes.h), the sidecar included. Never fails.
ProprietesPhoto proprietes_photo(const std::string& chemin, bool legendes_etendues);

// The captions as the caption window shows them, with their sources: the same choice, and the
// photo's file name (source nom_fichier) for a photo without a title. Never fails.
LegendesPhoto legendes_photo(const std::string& chemin, bool legendes_etendues,
                             const DepotXmp& depot);

}  // namespace galerion
