// What a run asks of a photo: its title, comment and date for the pages.
#pragma once

#include <string>

#include "exif/photo_properties.h"

namespace galerion {

// legendes_etendues false: XPTitle, XPComment and DateTimeOriginal only, exactly as ex_if;
// true: the first non-empty value of every source (choix_legendes.h). Never fails.
ProprietesPhoto proprietes_photo(const std::string& chemin, bool legendes_etendues);

}  // namespace galerion
