#include "exif/photo_properties.h"

namespace galerion {

ProprietesPhoto ex_if(const std::string& /*chemin*/) { return {}; }

}  // namespace galerion
