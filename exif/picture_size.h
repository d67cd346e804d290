// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the picture a JPEG holds, read from its frame header (SOF segment), and the
// size it is shown at once turned upright by its EXIF orientation. Pages need it to tell the
// browser each image's proportions before the image arrives.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace galerion {

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// Width and height of the frame header of a JPEG held in memory (the header part is enough);
// nullopt when there is none before the image data, or it says 0. Never reads outside
// `bytes`.
std::optional<PictureSize> StoredSizeFromJpeg(std::span<const std::uint8_t> bytes);

// The size of the picture as shown: the stored size, width and height swapped for the
// orientations that turn the picture by a quarter (5 to 8). nullopt when the file cannot be
// read or has no readable frame header. For a HEIF file: its size once its own transforms
// (irot) are applied, and never its EXIF orientation, which those transforms already hold. For
// a video: the size its first video track is shown at (video_metadata.h).
std::optional<PictureSize> UprightSizeOfJpeg(const std::string& file_name);

}  // namespace galerion
