// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/exif/jpeg_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "exif/EXIF_Utils.h"

namespace galerion::test {

// Low byte first; only v's low 16 bits are kept.
Bytes le16(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

Bytes le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// Header: byte-order mark II or MM, the number 42, then the first directory at offset 8. All other
// bytes start at zero.
TiffBlock::TiffBlock(bool intel, std::size_t size) : bytes(size), intel_(intel) {
  bytes[0] = bytes[1] = intel ? 'I' : 'M';
  put16(2, 42);
  put32(4, 8);
}

// Writes v in the block's byte order by reversing the little-endian form; at + 2 must lie within
// bytes.
void TiffBlock::put16(std::size_t at, std::uint32_t v) {
  Bytes b = le16(v);
  if (!intel_) std::reverse(b.begin(), b.end());
  std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

void TiffBlock::put32(std::size_t at, std::uint32_t v) {
  Bytes b = le32(v);
  if (!intel_) std::reverse(b.begin(), b.end());
  std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Writes the count, one 12-byte entry per tag and the next directory's offset. A value of more
// than 4 bytes goes to entry.data_at, and that offset is written into the entry; otherwise the
// value sits in the entry itself. For example, RATIONAL 72/1 is 8 bytes, so it goes out of line.
void TiffBlock::directory(std::size_t at, const std::vector<Entry>& entries, std::uint32_t next) {
  put16(at, static_cast<std::uint32_t>(entries.size()));
  std::size_t e = at + 2;
  for (const Entry& entry : entries) {
    put16(e, entry.tag);
    put16(e + 2, entry.type);
    put32(e + 4, entry.count);
    // Components in the block's order; a RATIONAL's halves are numbers of their own.
    Bytes stored = entry.le;
    const std::size_t n = galerion::TypeLength(entry.type);
    // The halves of a RATIONAL are turned one at a time, so 4 bytes at a time. One-byte types are
    // unchanged, and a TypeLength of 0 counts as 1 so the loop advances.
    const std::size_t step =
        (entry.type == 5 || entry.type == 10) ? 4 : std::max<std::size_t>(n, 1);
    if (!intel_) {
      for (std::size_t i = 0; i + step <= stored.size(); i += step) {
        std::reverse(stored.begin() + static_cast<std::ptrdiff_t>(i),
                     stored.begin() + static_cast<std::ptrdiff_t>(i + step));
      }
    }
    const std::size_t to = stored.size() > 4 ? entry.data_at : e + 8;
    if (stored.size() > 4) put32(e + 8, entry.data_at);
    std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    e += 12;
  }
  put32(e, next);
}

// The big-endian length counts its own two bytes and the payload, not the marker.
Bytes segment(std::uint8_t marker, const Bytes& payload) {
  const std::size_t length = payload.size() + 2;
  Bytes s(4 + payload.size());
  s[0] = 0xFF;
  s[1] = marker;
  s[2] = static_cast<std::uint8_t>(length >> 8);
  s[3] = static_cast<std::uint8_t>(length);
  std::copy(payload.begin(), payload.end(), s.begin() + 4);
  return s;
}

Bytes exif_segment(const Bytes& block) {
  Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
  payload.insert(payload.end(), block.begin(), block.end());
  return segment(0xE1, payload);
}

// SOI, the given segments, an SOS header for one component, a few data bytes including a stuffed
// FF 00, then EOI.
Bytes jpeg(const std::vector<Bytes>& segments) {
  Bytes j = {0xFF, 0xD8};
  for (const Bytes& s : segments) j.insert(j.end(), s.begin(), s.end());
  const Bytes sos = segment(0xDA, {1, 1, 0, 0x3F, 0});
  j.insert(j.end(), sos.begin(), sos.end());
  j.insert(j.end(), {0x12, 0x34, 0x56, 0xFF, 0x00, 0x78, 0xFF, 0xD9});
  return j;
}

// Finds the first "Exif\0\0" in the fixture and reads the APP1 length from the two bytes before
// it. Minus that length field (2) and the signature (6), it is the size of the TIFF block
// returned.
Bytes tiff_de_la_plage() {
  std::ifstream f(std::filesystem::path(GALERION_EXIF_FIXTURES) / "plage_intel.jpg",
                  std::ios::binary);
  const Bytes jpeg((std::istreambuf_iterator<char>(f)), {});
  const std::string signature("Exif\0\0", 6);
  const auto at = std::search(jpeg.begin(), jpeg.end(), signature.begin(), signature.end());
  const std::size_t length = (std::size_t{*(at - 2)} << 8 | *(at - 1)) - 2 - 6;
  return Bytes(at + 6, at + 6 + static_cast<long>(length));
}

}  // namespace galerion::test
