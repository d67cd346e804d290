// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of an ExifData as rows of the corpus dump format, shared by exif_dump and the
// corpus test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exif/EXIF_Declare.h"

namespace galerion::test {

struct DumpRow {
  std::string ifd;  // IFD0, IFD1, Exif, GPS, Interop
  std::uint32_t tag = 0;
  std::uint32_t type = 0;
  std::uint32_t count = 0;
  std::string value;  // FormatTagValue
  std::string le;     // Value in lower-case hex
  std::string raw4;   // the value field as stored, lower-case hex
  std::string xp;     // WideBytesToText for the Windows text tags of IFD0, else empty
  bool has_xp = false;
  const ExifTag* entry = nullptr;
};

// Rows sorted by directory (IFD0, Exif, GPS, Interop, IFD1), then tag, then file order.
std::vector<DumpRow> dump_rows(const ExifData& data);

std::string to_hex(const std::vector<std::uint8_t>& bytes);

// The tab-separated line of a row.
std::string dump_line(const DumpRow& row);

}  // namespace galerion::test
