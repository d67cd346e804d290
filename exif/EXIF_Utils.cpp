// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/EXIF_Utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "commun/texte.h"

namespace galerion {
namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes keep their C1 code, as Windows does.

// The little-endian unsigned number of `size` bytes at `at` (the caller checked the range).
std::uint64_t le_number(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  std::uint64_t v = 0;
  const auto number = bytes.subspan(at, size);
  for (auto it = number.rbegin(); it != number.rend(); ++it) v = (v << 8) | *it;
  return v;
}

std::int64_t sign_extend(std::uint64_t v, std::size_t size) {
  const unsigned bits = static_cast<unsigned>(size * 8);
  const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  return static_cast<std::int64_t>(v ^ sign) - static_cast<std::int64_t>(sign);
}

template <class Float>
void append_float(std::string& out, Float f) {
  // Shortest text that reads back to the same number, "C"-locale style (point as decimal
  // separator) and %g-like choice between fixed and exponent form: the page text must not
  // change with the locale of the machine that builds the album.
  std::array<char, 64> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), f, std::chars_format::general);
  out.append(buf.data(), r.ptr);
}

// Text of component i (its bytes are present) of a numeric type.
void append_component(std::string& out, std::span<const std::uint8_t> value, std::size_t i,
                      std::uint32_t data_type, std::size_t size) {
  const std::size_t at = i * size;
  switch (data_type) {
    case 1:  // BYTE
    case 3:  // SHORT
    case 4:  // LONG
      out += std::to_string(le_number(value, at, size));
      break;
    case 6:  // SBYTE
    case 8:  // SSHORT
    case 9:  // SLONG
      out += std::to_string(sign_extend(le_number(value, at, size), size));
      break;
    case 5:  // RATIONAL
      out += std::to_string(le_number(value, at, 4)) + "/" +
             std::to_string(le_number(value, at + 4, 4));
      break;
    case 10:  // SRATIONAL
      out += std::to_string(sign_extend(le_number(value, at, 4), 4)) + "/" +
             std::to_string(sign_extend(le_number(value, at + 4, 4), 4));
      break;
    case 11: {  // FLOAT
      const auto bits = static_cast<std::uint32_t>(le_number(value, at, 4));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      append_float(out, f);
      break;
    }
    case 12: {  // DOUBLE
      const std::uint64_t bits = le_number(value, at, 8);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      append_float(out, d);
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::uint32_t TypeLength(std::uint32_t data_type) {
  static constexpr std::array<std::uint32_t, 13> k_lengths = {0, 1, 1, 2, 4, 8, 1,
                                                              1, 2, 4, 8, 4, 8};
  return data_type < k_lengths.size() ? k_lengths[data_type] : 0;
}

void CopyBytes(std::span<std::uint8_t> destination, std::span<const std::uint8_t> source,
               int mode) {
  const std::size_t n = std::min(destination.size(), source.size());
  const auto from = source.first(n);
  if (mode == 1) {
    std::copy(from.begin(), from.end(), destination.begin());
  } else if (mode == 0) {
    std::reverse_copy(from.begin(), from.end(), destination.begin());
  }
}

std::string Windows1252ToUtf8(std::span<const std::uint8_t> bytes) {
  return depuis_cp1252({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string FormatTagValue(std::span<const std::uint8_t> value, std::uint32_t count,
                           std::uint32_t data_type) {
  const std::size_t present = std::min<std::uint64_t>(count, value.size());
  if (data_type == 2) {  // ASCII: up to the first zero byte
    const auto text = value.first(present);
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    return Windows1252ToUtf8(text.first(static_cast<std::size_t>(end - text.begin())));
  }
  if (data_type == 7) {  // UNDEFINED
    static constexpr char k_hex[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (const std::uint8_t b : value.first(present)) {
      out.push_back(k_hex[b >> 4]);
      out.push_back(k_hex[b & 0xF]);
    }
    return out;
  }
  const std::size_t size = TypeLength(data_type);
  if (size == 0) return {};
  const std::size_t components = std::min<std::uint64_t>(count, value.size() / size);
  std::string out;
  for (std::size_t i = 0; i < components; ++i) {
    if (i > 0) out.push_back(',');
    append_component(out, value, i, data_type, size);
  }
  return out;
}

std::string WideBytesToText(std::span<const std::uint8_t> bytes) {
  std::string out;
  const std::size_t units = bytes.size() / 2;
  auto unit = [&bytes](std::size_t i) -> char32_t {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        ajouter_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    ajouter_utf8(out, (u >= 0xD800 && u < 0xE000) ? char32_t{0xFFFD} : u);
  }
  return out;
}

std::string Utf16BeToText(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> le(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
  return WideBytesToText(le);
}

}  // namespace galerion
