// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-made JPEG headers for the reader's tests: a TIFF block written at offsets the test
// chooses, in either byte order, wrapped in segments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace galerion::test {

using Bytes = std::vector<std::uint8_t>;

// One directory entry. `le` holds the value's components little-endian (what the reader's
// Value must hold); the block writes them in its own byte order, inside the entry when they
// fit in 4 bytes, else at `data_at`.
struct Entry {
  std::uint16_t tag = 0;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  Bytes le;
  std::uint32_t data_at = 0;
};

Bytes le16(std::uint32_t v);
Bytes le32(std::uint32_t v);

class TiffBlock {
 public:
  // A header "II*" or "MM*" with IFD0 at offset 8, and room for `size` bytes.
  explicit TiffBlock(bool intel, std::size_t size = 1024);

  void put16(std::size_t at, std::uint32_t v);
  void put32(std::size_t at, std::uint32_t v);
  // A directory of the entries at `at`, followed by the link to the next one.
  void directory(std::size_t at, const std::vector<Entry>& entries, std::uint32_t next = 0);

  Bytes bytes;

 private:
  bool intel_;
};

// FF marker, big-endian length (payload + 2), payload.
Bytes segment(std::uint8_t marker, const Bytes& payload);
// The APP1 segment "Exif\0\0" + block.
Bytes exif_segment(const Bytes& block);
// SOI, the segments, an SOS header, a few bytes of image data and EOI.
Bytes jpeg(const std::vector<Bytes>& segments);

// The TIFF block of the fixture plage_intel.jpg, whose title, comment and date are known.
Bytes tiff_de_la_plage();

}  // namespace galerion::test
