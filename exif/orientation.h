// SPDX-License-Identifier: GPL-3.0-or-later
// The picture orientation stored by the camera (EXIF Orientation, tag 0x0112 of IFD0), for
// tools that only need to turn a photo upright and not the rest of the EXIF reader.
#pragma once

#include <cstdint>
#include <span>

namespace galerion {

// Orientation 1..8 of a JPEG held in memory (the header part is enough); 1 when the tag is
// absent, malformed or out of range. Never reads outside `bytes`.
int OrientationFromJpeg(std::span<const std::uint8_t> bytes);

}  // namespace galerion
