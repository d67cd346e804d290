/*
 * Carries out ByteReader's reads over one span. Bytes checks the range with Has and returns a
 * subspan, and U8, U16 and U32 all go through Bytes, so a short range gives nullopt. Slice clamps
 * where the other reads fail.
 */
#include "exif/byte_reader.h"

#include <algorithm>
#include <cstddef>

namespace galerion {

std::optional<std::span<const std::uint8_t>> ByteReader::Bytes(std::uint64_t pos,
                                                               std::uint64_t n) const {
  if (!Has(pos, n)) return std::nullopt;
  return bytes_.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(n));
}

ByteReader ByteReader::Slice(std::uint64_t pos, std::uint64_t end) const {
  const std::uint64_t from = std::min<std::uint64_t>(pos, bytes_.size());
  // Example: with 10 bytes, Slice(8, 20) holds bytes 8..9, and Slice(12, 5) is empty.
  const std::uint64_t to = std::clamp<std::uint64_t>(end, from, bytes_.size());
  return ByteReader(
      bytes_.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

std::optional<std::uint8_t> ByteReader::U8(std::uint64_t pos) const {
  const auto b = Bytes(pos, 1);
  if (!b) return std::nullopt;
  return b->front();
}

std::optional<std::uint16_t> ByteReader::U16(std::uint64_t pos, bool is_intel) const {
  const auto b = Bytes(pos, 2);
  if (!b) return std::nullopt;
  const unsigned first = (*b)[0], second = (*b)[1];
  // Example: bytes 12 34 give 0x3412 when is_intel, 0x1234 otherwise.
  return static_cast<std::uint16_t>(is_intel ? (second << 8) | first : (first << 8) | second);
}

std::optional<std::uint32_t> ByteReader::U32(std::uint64_t pos, bool is_intel) const {
  const auto b = Bytes(pos, 4);
  if (!b) return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Intel takes the bytes from index 3 down to 0, so the last byte becomes the most significant.
    const std::size_t k = is_intel ? 3 - i : i;
    v = (v << 8) | (*b)[k];
  }
  return v;
}

}  // namespace galerion
