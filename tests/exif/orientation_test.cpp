// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exif/jpeg_builder.h"

namespace {

using galerion::test::Bytes;
using galerion::test::Entry;

// A JPEG whose IFD0 holds the entries, in either byte order.
Bytes jpeg_with_ifd0(bool intel, const std::vector<Entry>& entries) {
  // A 64-byte TIFF block with IFD0 at offset 8, wrapped in an Exif APP1 inside a minimal JPEG.
  galerion::test::TiffBlock block(intel, 64);
  block.directory(8, entries);
  return galerion::test::jpeg({galerion::test::exif_segment(block.bytes)});
}

TEST(OrientationFromJpeg, TableOfCases) {
  const Entry make = {0x010F, 2, 4, {'a', 'b', 'c', 0}};
  auto orientation = [](std::uint16_t type, std::uint32_t v) {
    // A LONG (type 4) gets a 4-byte value and anything else a 2-byte one, both little-endian; the
    // block rewrites them in its own order.
    return Entry{0x0112, type, 1, type == 4 ? galerion::test::le32(v) : galerion::test::le16(v)};
  };
  // The make's four bytes fit in its entry, so the whole directory sits between offsets 8 and 38
  // of the block.
  const Bytes full_le = jpeg_with_ifd0(true, {make, orientation(3, 6)});
  struct Case {
    std::string name;
    Bytes jpeg;
    int expected;
  };
  // The block starts at file offset 12 (SOI, the APP1 marker and length, "Exif\0\0"): cutting at
  // 14 leaves only "II", cutting at 40 stops inside the second entry. Every fault, value outside 1
  // to 8, or wrong type gives 1.
  const std::vector<Case> cases = {
      {"little-endian 6", full_le, 6},
      {"big-endian 8", jpeg_with_ifd0(false, {make, orientation(3, 8)}), 8},
      {"big-endian 3", jpeg_with_ifd0(false, {orientation(3, 3)}), 3},
      {"tag absent", jpeg_with_ifd0(true, {make}), 1},
      {"value 0", jpeg_with_ifd0(true, {orientation(3, 0)}), 1},
      {"value 9", jpeg_with_ifd0(false, {orientation(3, 9)}), 1},
      {"not a SHORT", jpeg_with_ifd0(true, {orientation(4, 6)}), 1},
      {"truncated in the directory", Bytes(full_le.begin(), full_le.begin() + 40), 1},
      {"truncated in the TIFF header", Bytes(full_le.begin(), full_le.begin() + 14), 1},
      {"not a JPEG", Bytes{'G', 'I', 'F', '8'}, 1},
      {"empty", Bytes{}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::OrientationFromJpeg(c.jpeg), c.expected);
  }
}

}  // namespace
