// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/picture_size.h"

#include <utility>

#include "exif/EXIF_Read.h"
#include "exif/orientation.h"
#include "exif/segments_jpeg.h"
#include "exif/source_octets.h"
#include "exif/video_metadata.h"

namespace galerion {
namespace {

// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool is_frame_header(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<PictureSize> StoredSizeFromJpeg(std::span<const std::uint8_t> bytes) {
  const ByteReader in(bytes);
  if (!commence_par_soi(in)) return std::nullopt;
  ParcoursSegments parcours(in, k_regles_trame);
  while (const auto s = parcours.suivant()) {
    if (!is_frame_header(s->marqueur)) continue;
    // Segment data: precision (1 byte), height (2), width (2).
    const auto height = in.U16(s->donnees() + 1, false);
    const auto width = in.U16(s->donnees() + 3, false);
    if (!height || !width || *height == 0 || *width == 0) return std::nullopt;
    return PictureSize{*width, *height};
  }
  // The image data begins without a frame header.
  return std::nullopt;
}

std::optional<PictureSize> UprightSizeOfJpeg(const std::string& file_name) {
  const auto head = LoadFileBytes(file_name);
  if (!head) return std::nullopt;
  if (head->heif) {
    // Its EXIF orientation is already in the image's own transforms.
    if (head->heif_width == 0 || head->heif_height == 0 || head->heif_width > INT32_MAX ||
        head->heif_height > INT32_MAX) {
      return std::nullopt;
    }
    return PictureSize{static_cast<int>(head->heif_width), static_cast<int>(head->heif_height)};
  }
  auto size = StoredSizeFromJpeg(head->bytes);
  if (size && OrientationFromJpeg(head->bytes) >= 5) std::swap(size->width, size->height);
  if (!size && IsVideo(head->bytes)) {
    const auto video = ReadVideoMetadata(file_name);
    if (!video || video->width == 0 || video->height == 0 || video->width > INT32_MAX ||
        video->height > INT32_MAX) {
      return std::nullopt;
    }
    return PictureSize{static_cast<int>(video->width), static_cast<int>(video->height)};
  }
  return size;
}

}  // namespace galerion
