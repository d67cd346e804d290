#include "exif/orientation.h"

#include <cstddef>
#include <optional>

namespace galerion {
namespace {

// Every read is checked against the span; an out-of-range read gives nullopt.
std::optional<unsigned> read_u16(std::span<const std::uint8_t> b, std::size_t pos, bool le) {
  if (pos > b.size() || b.size() - pos < 2) return std::nullopt;
  const unsigned a = b[pos], c = b[pos + 1];
  return le ? (a | (c << 8)) : ((a << 8) | c);
}

std::optional<std::uint32_t> read_u32(std::span<const std::uint8_t> b, std::size_t pos,
                                      bool le) {
  const auto lo = read_u16(b, pos + (le ? 0 : 2), le);
  const auto hi = read_u16(b, pos + (le ? 2 : 0), le);
  if (pos > b.size() || !lo || !hi) return std::nullopt;
  return (static_cast<std::uint32_t>(*hi) << 16) | *lo;
}

int orientation_from_tiff(std::span<const std::uint8_t> tiff) {
  if (tiff.size() < 8) return 1;
  bool le;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    le = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    le = false;
  } else {
    return 1;
  }
  const auto ifd0 = read_u32(tiff, 4, le);
  if (!ifd0) return 1;
  const auto count = read_u16(tiff, *ifd0, le);
  if (!count) return 1;
  for (unsigned i = 0; i < *count; ++i) {
    const std::size_t entry = static_cast<std::size_t>(*ifd0) + 2 + 12 * std::size_t{i};
    const auto tag = read_u16(tiff, entry, le);
    const auto type = read_u16(tiff, entry + 2, le);
    const auto n = read_u32(tiff, entry + 4, le);
    const auto value = read_u16(tiff, entry + 8, le);
    if (!tag || !type || !n || !value) return 1;
    if (*tag != 0x0112) continue;
    if (*type != 3 || *n < 1) return 1;
    return (*value >= 1 && *value <= 8) ? static_cast<int>(*value) : 1;
  }
  return 1;
}

}  // namespace

int OrientationFromJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
  std::size_t pos = 2;
  while (bytes.size() - pos >= 4) {
    if (bytes[pos] != 0xFF) return 1;
    const std::uint8_t marker = bytes[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;  // image data: no more headers
    const std::size_t length = *read_u16(bytes, pos + 2, false);
    if (length < 2 || bytes.size() - pos - 2 < length) return 1;
    const auto payload = bytes.subspan(pos + 4, length - 2);
    if (marker == 0xE1 && payload.size() >= 6 && payload[0] == 'E' && payload[1] == 'x' &&
        payload[2] == 'i' && payload[3] == 'f' && payload[4] == 0 && payload[5] == 0) {
      return orientation_from_tiff(payload.subspan(6));
    }
    pos += 2 + length;
  }
  return 1;
}

}  // namespace galerion
