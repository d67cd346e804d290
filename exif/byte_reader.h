// The one place that touches the bytes of a file being read for its EXIF data. Every read is
// checked against the end of the loaded bytes and gives "absent" (nullopt) instead of reading
// past it; positions are 64-bit so that a base plus a 32-bit offset read from the file cannot
// overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace galerion {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t size() const { return bytes_.size(); }

  // True when the n bytes at pos lie inside the loaded bytes.
  bool Has(std::uint64_t pos, std::uint64_t n) const {
    return pos <= bytes_.size() && n <= bytes_.size() - pos;
  }

  std::optional<std::uint8_t> U8(std::uint64_t pos) const;
  // is_intel: least significant byte first ("II"); otherwise most significant first ("MM").
  std::optional<std::uint16_t> U16(std::uint64_t pos, bool is_intel) const;
  std::optional<std::uint32_t> U32(std::uint64_t pos, bool is_intel) const;
  std::optional<std::span<const std::uint8_t>> Bytes(std::uint64_t pos, std::uint64_t n) const;

  // A reader of the bytes from pos up to end, both clamped to these bytes; its positions count
  // from pos.
  ByteReader Slice(std::uint64_t pos, std::uint64_t end) const;

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace galerion
