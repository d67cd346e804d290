// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/orientation.h"

#include "exif/EXIF_Read.h"

namespace galerion {

// Only IFD0 (Images[0]) is searched, and only its first Orientation entry counts. Every failure
// yields 1, the upright value.
int OrientationFromJpeg(std::span<const std::uint8_t> bytes) {
  std::uint32_t thumb_length = 0;
  const ExifData data = ReadExifData(bytes, thumb_length);
  if (data.Images.empty()) return 1;
  for (const ExifTag& tag : data.Images[0].Entries) {
    if (tag.Tag != 0x0112) continue;
    // Orientation must be a SHORT (type 3) with at least two value bytes; anything else counts as
    // absent.
    if (tag.DataType != 3 || tag.Value.size() < 2) return 1;
    const int v = tag.Value[0] | (tag.Value[1] << 8);  // little-endian whatever the file's order
    return (v >= 1 && v <= 8) ? v : 1;
  }
  return 1;
}

}  // namespace galerion
