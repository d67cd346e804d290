#include "exif/orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A JPEG header with one APP1 Exif segment whose IFD0 holds `entries` 12-byte entries.
Bytes jpeg_with_ifd0(bool le, const std::vector<Bytes>& entries) {
  auto u16 = [le](Bytes& b, unsigned v) {
    const auto hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
    b.insert(b.end(), le ? std::initializer_list<std::uint8_t>{lo, hi}
                         : std::initializer_list<std::uint8_t>{hi, lo});
  };
  Bytes tiff = le ? Bytes{'I', 'I', 42, 0, 8, 0, 0, 0} : Bytes{'M', 'M', 0, 42, 0, 0, 0, 8};
  u16(tiff, static_cast<unsigned>(entries.size()));
  for (const auto& e : entries) tiff.insert(tiff.end(), e.begin(), e.end());
  tiff.insert(tiff.end(), {0, 0, 0, 0});
  Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  const auto len = app1.size() + 2;
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE1, static_cast<std::uint8_t>(len >> 8),
                static_cast<std::uint8_t>(len)};
  jpeg.insert(jpeg.end(), app1.begin(), app1.end());
  jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0, 2});
  return jpeg;
}

Bytes entry(bool le, unsigned tag, unsigned type, unsigned count, unsigned value) {
  auto b16 = [le](unsigned v) {
    const auto hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
    return le ? Bytes{lo, hi} : Bytes{hi, lo};
  };
  Bytes e = b16(tag);
  const Bytes t = b16(type);
  e.insert(e.end(), t.begin(), t.end());
  const Bytes c = le ? Bytes{static_cast<std::uint8_t>(count), 0, 0, 0}
                     : Bytes{0, 0, 0, static_cast<std::uint8_t>(count)};
  e.insert(e.end(), c.begin(), c.end());
  const Bytes v = b16(value);
  e.insert(e.end(), v.begin(), v.end());
  e.insert(e.end(), {0, 0});
  return e;
}

TEST(OrientationFromJpeg, TableOfCases) {
  struct Case {
    std::string name;
    Bytes jpeg;
    int expected;
  };
  const Bytes make_le = entry(true, 0x010F, 2, 4, 0);
  const Bytes full_le = jpeg_with_ifd0(true, {make_le, entry(true, 0x0112, 3, 1, 6)});
  const Bytes full_be = jpeg_with_ifd0(false, {entry(false, 0x0112, 3, 1, 8)});
  const std::vector<Case> cases = {
      {"little-endian 6", full_le, 6},
      {"big-endian 8", full_be, 8},
      {"tag absent", jpeg_with_ifd0(true, {make_le}), 1},
      {"value 0", jpeg_with_ifd0(true, {entry(true, 0x0112, 3, 1, 0)}), 1},
      {"value 9", jpeg_with_ifd0(false, {entry(false, 0x0112, 3, 1, 9)}), 1},
      {"not a SHORT", jpeg_with_ifd0(true, {entry(true, 0x0112, 4, 1, 6)}), 1},
      {"truncated inside the entry", Bytes(full_le.begin(), full_le.end() - 16), 1},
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
