// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/exif/dump_rows.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "exif/EXIF_Utils.h"

namespace galerion::test {

// Lowercase, two digits per byte in buffer order: {0x0A, 0xFF} gives "0aff".
std::string to_hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char k_hex[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) {
    out.push_back(k_hex[b >> 4]);
    out.push_back(k_hex[b & 0xF]);
  }
  return out;
}

// Each add call gets the next rank, in the order IFD0, Exif, GPS, Interop, IFD1. The stable sort
// orders rows by rank and then tag, keeping repeated tags in directory order.
std::vector<DumpRow> dump_rows(const ExifData& data) {
  std::vector<DumpRow> rows;
  const bool is_intel = data.ByteOrder == 0x4949;
  int rank = 0;
  std::vector<int> ranks;
  auto add = [&](const char* ifd, const ExifDirectory& dir) {
    ++rank;
    for (const ExifTag& e : dir.Entries) {
      DumpRow r;
      r.ifd = ifd;
      r.tag = e.Tag;
      r.type = e.DataType;
      r.count = e.Count;
      r.value = FormatTagValue(e.Value, e.Count, e.DataType);
      r.le = to_hex(e.Value);
      std::vector<std::uint8_t> raw(4);
      for (int i = 0; i < 4; ++i) {
        // Writes ValueField back in the file's byte order: 0x12 gives "12000000" for II and
        // "00000012" for MM.
        const int shift = is_intel ? 8 * i : 8 * (3 - i);
        raw[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(e.ValueField >> shift);
      }
      r.raw4 = to_hex(raw);
      r.has_xp = r.ifd == "IFD0" && e.Tag >= 0x9C9B && e.Tag <= 0x9C9F;
      if (r.has_xp) r.xp = WideBytesToText(e.Value);
      // Points into data, so a row is usable only while data lives.
      r.entry = &e;
      rows.push_back(std::move(r));
      ranks.push_back(rank);
    }
  };
  if (data.Images.size() == 2) add("IFD0", data.Images[0]);
  if (!data.ExifDir.empty()) add("Exif", data.ExifDir[0]);
  if (!data.GPSDir.empty()) add("GPS", data.GPSDir[0]);
  // Interop is added whenever any image exists; an empty directory adds no rows.
  if (!data.Images.empty()) add("Interop", data.InteropDir);
  if (data.Images.size() == 2) add("IFD1", data.Images[1]);
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(ranks[a], rows[a].tag) < std::pair(ranks[b], rows[b].tag);
  });
  std::vector<DumpRow> sorted;
  for (const std::size_t i : order) sorted.push_back(rows[i]);
  return sorted;
}

namespace {

// Keeps a line one line: control characters of a text value become \xNN.
std::string one_line(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      // A newline becomes "\x0a". Bytes from 0x80 up pass through, because the test is on the
      // unsigned value.
      std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(c));
      out += esc;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string dump_line(const DumpRow& r) {
  char tag[8];
  std::snprintf(tag, sizeof tag, "0x%04x", r.tag);
  // The columns follow the expected dumps: IFD, tag, type, count, value, LE=, RAW4=, then XP= for
  // titles only.
  std::string line = r.ifd + "\t" + tag + "\t" + std::to_string(r.type) + "\t" +
                     std::to_string(r.count) + "\t" + one_line(r.value) + "\tLE=" + r.le +
                     "\tRAW4=" + r.raw4;
  if (r.has_xp) line += "\tXP=" + one_line(r.xp);
  return line;
}

}  // namespace galerion::test
