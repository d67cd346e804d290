// SPDX-License-Identifier: GPL-3.0-or-later
// Real camera files against the dumps of an independent tool: every entry of IFD0, IFD1, Exif,
// GPS and Interop must have the same tag, type, count, value bytes and value field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/EXIF_Utils.h"
#include "exif/orientation.h"
#include "exif/proprietes_exif.h"
#include "tests/exif/dump_rows.h"

namespace fs = std::filesystem;

namespace {

// The corpus root is expected to hold jpeg, expected and malformed subdirectories, and the
// regressions directory holds fuzzer files beside .md notes. Each test skips rather than fails
// when its directories are absent.
const fs::path k_corpus = GALERION_EXIF_CORPUS;
const fs::path k_regressions = GALERION_EXIF_REGRESSIONS;

// One parsed dump of the tool. byte_order is the two letters after "byteorder=", and
// declared_minus_listed maps an IFD name to how many of its entries the tool left out.
struct ExpectedFile {
  std::string byte_order;
  std::map<std::string, int> declared_minus_listed;  // from the tool's notes
  std::vector<std::vector<std::string>> rows;        // tab-separated columns
};

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, sep)) out.push_back(field);
  return out;
}

// Lines come in three kinds: "# note: " lines give per-IFD counts, other "# " lines may carry the
// byte order, and each remaining non-empty line is one entry row. A file that cannot be opened
// gives an empty result.
ExpectedFile read_expected(const fs::path& path) {
  ExpectedFile e;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# note: ", 0) == 0) {
      // "Exif declared=26 listed=20", several joined by "; "
      std::istringstream notes(line.substr(8));
      std::string ifd, declared, listed;
      // "Exif declared=26 listed=20; GPS declared=5 listed=5" reads as two triples, and the first
      // listed token loses its trailing semicolon, giving Exif 6 and GPS 0.
      while (notes >> ifd >> declared >> listed) {
        if (!listed.empty() && listed.back() == ';') listed.pop_back();
        e.declared_minus_listed[ifd] = std::stoi(declared.substr(declared.find('=') + 1)) -
                                       std::stoi(listed.substr(listed.find('=') + 1));
      }
    } else if (line.rfind("# ", 0) == 0) {
      const auto at = line.find("byteorder=");
      if (at != std::string::npos) e.byte_order = line.substr(at + 10, 2);
    } else if (!line.empty()) {
      e.rows.push_back(split(line, '\t'));
    }
  }
  return e;
}

// The value of the first column that starts with the prefix, such as "LE=". The returned "?" marks
// an absent column, and callers test for it.
std::string column(const std::vector<std::string>& cols, const std::string& prefix) {
  for (const auto& c : cols) {
    if (c.rfind(prefix, 0) == 0) return c.substr(prefix.size());
  }
  return "?";
}

// Sorted because directory_iterator order is unspecified, so files are visited and reported in a
// repeatable order.
std::vector<fs::path> files_in(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// An entry whose value the reader could not take: unknown type or bytes outside the file.
bool unreadable(const galerion::ExifTag& e) {
  // A type of length 2 with count 3 needs exactly 6 value bytes. An empty Value with a nonzero
  // count is unreadable, and so is every nonzero count whose type has length 0.
  const std::uint64_t length = galerion::TypeLength(e.DataType);
  return e.Count != 0 && (length == 0 || e.Value.size() != length * e.Count);
}

// Gives "IFD0 0x010f type 2 count 6" from the first four columns, or "?" when the row has too few.
std::string tag_text(const std::vector<std::string>& cols) {
  return cols.size() > 3 ? cols[0] + " " + cols[1] + " type " + cols[2] + " count " + cols[3] : "?";
}

TEST(ExifCorpus, EveryEntryMatchesTheOracle) {
  if (!fs::is_directory(k_corpus / "jpeg")) {
    GTEST_SKIP() << "corpus not found at " << k_corpus;
  }
  int files = 0, entries = 0, mismatches = 0, thumbnails = 0, titles = 0;
  auto mismatch = [&](const std::string& file, const std::string& what) {
    ++mismatches;
    ADD_FAILURE() << file << ": " << what;
  };
  // Only images with a matching expected/NAME.txt dump are compared; the others are skipped
  // without counting.
  for (const fs::path& path : files_in(k_corpus / "jpeg")) {
    const std::string name = path.filename().string();
    const fs::path expected_path = k_corpus / "expected" / (name + ".txt");
    if (!fs::exists(expected_path)) continue;
    ++files;
    const ExpectedFile expected = read_expected(expected_path);
    std::uint32_t thumb_length = 0;
    const galerion::ExifData data = galerion::ReadExifData(path.string(), thumb_length);
    // 0x4949 is "II"; any other value, including that of a file that gave nothing, counts as "MM".
    const std::string order = data.ByteOrder == 0x4949 ? "II" : "MM";
    if (order != expected.byte_order) mismatch(name, "byte order " + order);

    std::map<std::string, std::vector<galerion::test::DumpRow>> ours;
    std::map<std::string, int> dropped;
    for (auto& row : galerion::test::dump_rows(data)) {
      // The tool leaves out entries it cannot decode and says how many in a note.
      if (expected.declared_minus_listed.count(row.ifd) && unreadable(*row.entry)) {
        ++dropped[row.ifd];
        continue;
      }
      ours[row.ifd].push_back(std::move(row));
    }
    // dropped[ifd] reads as zero for an IFD with no unreadable entry, so a note of 2 dropped
    // against none of ours fails.
    for (const auto& [ifd, n] : expected.declared_minus_listed) {
      if (dropped[ifd] != n) {
        mismatch(name, ifd + ": " + std::to_string(dropped[ifd]) + " unreadable entries, the " +
                           "tool dropped " + std::to_string(n));
      }
    }
    // Per IFD, the index of our next row to pair. Rows are paired in order, ours in dump_rows
    // order, so any shift shows up as a mismatch.
    std::map<std::string, std::size_t> next;
    for (const auto& cols : expected.rows) {
      ++entries;
      const std::string& ifd = cols[0];
      std::size_t& i = next[ifd];
      if (i >= ours[ifd].size()) {
        mismatch(name, "missing " + tag_text(cols));
        continue;
      }
      const auto& r = ours[ifd][i++];
      char tag[8];
      std::snprintf(tag, sizeof tag, "0x%04x", r.tag);
      const std::string raw4 = column(cols, "RAW4=");
      // Tag, type, count and value bytes must all agree. A RAW4 of "-" skips only the value-field
      // comparison.
      if (tag != cols[1] || std::to_string(r.type) != cols[2] ||
          std::to_string(r.count) != cols[3] || r.le != column(cols, "LE=") ||
          (raw4 != "-" && r.raw4 != raw4)) {
        mismatch(name, "expected " + tag_text(cols) + " LE=" + column(cols, "LE=") +
                           " RAW4=" + raw4 + "\n  got " + galerion::test::dump_line(r));
      }
      // The tool escapes what is not printable; compare the plain titles.
      const std::string xp = column(cols, "XP=");
      // has_xp holds only for IFD0 tags 0x9C9B to 0x9C9F. A missing XP column ("?") or one holding
      // an escape is not compared.
      if (r.has_xp && xp != "?" && xp.find('\\') == std::string::npos) {
        ++titles;
        if (r.xp != xp) mismatch(name, "XP text of " + tag_text(cols) + ": " + r.xp);
      }
    }
    // Rows left past the paired index in each IFD are entries the tool did not list.
    for (const auto& [ifd, rows] : ours) {
      for (std::size_t i = next[ifd]; i < rows.size(); ++i) {
        mismatch(name, "extra entry " + galerion::test::dump_line(rows[i]));
      }
    }

    // The thumbnail: as long as IFD1 says, and a JPEG when IFD1 gives it as one.
    std::uint32_t expected_thumb = 0;
    bool jpeg_thumb = false;
    for (const auto& cols : expected.rows) {
      // Only IFD1 SHORT (3) or LONG (4) rows can give the thumbnail length or the JPEG marker.
      if (cols[0] != "IFD1" || (cols[2] != "3" && cols[2] != "4")) continue;
      const std::string le = column(cols, "LE=");
      std::uint32_t v = 0;
      // Takes the first 2 or 4 value bytes as little-endian: LE=a0140000 of type 4 reads pairs 00,
      // 00, 14, a0 from the right and gives 0x14a0, that is 5280.
      for (std::size_t k = std::min<std::size_t>(le.size(), cols[2] == "3" ? 4 : 8); k >= 2;
           k -= 2) {
        v = (v << 8) | static_cast<std::uint32_t>(std::stoul(le.substr(k - 2, 2), nullptr, 16));
      }
      // A nonzero 0x0202 length wins over 0x0117 in either order, since 0x0117 is only taken while
      // nothing is set.
      if (cols[1] == "0x0202" || (cols[1] == "0x0117" && expected_thumb == 0)) expected_thumb = v;
      if (cols[1] == "0x0201") jpeg_thumb = true;
    }
    // Both the buffer and the out-parameter must match IFD1. Without those tags the expected
    // length is 0.
    if (data.Thumbnail.size() != expected_thumb || thumb_length != expected_thumb) {
      mismatch(name, "thumbnail of " + std::to_string(data.Thumbnail.size()) + " bytes, " +
                         "ThumbLength " + std::to_string(thumb_length) + ", IFD1 says " +
                         std::to_string(expected_thumb));
    }
    if (expected_thumb != 0) {
      ++thumbnails;
      // FF D8 is the JPEG start-of-image marker.
      if (jpeg_thumb &&
          (data.Thumbnail.size() < 2 || data.Thumbnail[0] != 0xFF || data.Thumbnail[1] != 0xD8)) {
        mismatch(name, "the thumbnail does not start with a JPEG SOI");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(files, 0);
  std::printf("%d files, %d entries, %d thumbnails, %d Windows texts compared; %d mismatches\n",
              files, entries, thumbnails, titles, mismatches);
}

// Broken and hostile files, and the files the fuzzer once broke the reader with: a bounded,
// sane result and no sanitizer report.
TEST(ExifCorpus, MalformedAndRegressionFilesGiveSaneResults) {
  // Malformed corpus files plus every regression file except the .md notes. The test skips only
  // when both give nothing.
  std::vector<fs::path> paths;
  const bool corpus = fs::is_directory(k_corpus / "malformed");
  if (corpus) paths = files_in(k_corpus / "malformed");
  if (fs::is_directory(k_regressions)) {
    for (const fs::path& p : files_in(k_regressions)) {
      if (p.extension() != ".md") paths.push_back(p);
    }
  }
  if (paths.empty()) GTEST_SKIP() << "corpus not found at " << k_corpus;
  int files = 0;
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.filename().string());
    ++files;
    std::uint32_t thumb_length = 0;
    const auto data = galerion::ReadExifData(path.string(), thumb_length);
    const auto size = fs::file_size(path);
    // Either no image directory or exactly two, IFD0 and IFD1; dump_rows relies on the same rule.
    EXPECT_TRUE(data.Images.empty() || data.Images.size() == 2);
    EXPECT_LE(data.Thumbnail.size(), size);
    EXPECT_EQ(thumb_length, data.Thumbnail.size());
    for (const auto& m : data.Markers) EXPECT_LE(m.Offset, size);
    for (const auto& row : galerion::test::dump_rows(data)) {
      const auto& e = *row.entry;
      // A value is either absent or whole, never a partial read.
      EXPECT_TRUE(e.Value.empty() ||
                  e.Value.size() == std::uint64_t{galerion::TypeLength(e.DataType)} * e.Count);
      EXPECT_LE(e.Value.size(), size);
    }
    // The directories lie inside the EXIF segment, so reading only the head of the file finds
    // the same entries as reading all of it.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::uint32_t ignored = 0;
    const auto whole = galerion::ReadExifData(bytes, ignored);
    EXPECT_EQ(whole.Images.size(), data.Images.size());
    std::vector<std::string> head_lines, whole_lines;
    for (const auto& row : galerion::test::dump_rows(data)) {
      head_lines.push_back(galerion::test::dump_line(row));
    }
    for (const auto& row : galerion::test::dump_rows(whole)) {
      whole_lines.push_back(galerion::test::dump_line(row));
    }
    EXPECT_EQ(head_lines, whole_lines);
    // Even for broken files the orientation stays a valid EXIF value from 1 to 8.
    const int orientation = galerion::OrientationFromJpeg(bytes);
    EXPECT_GE(orientation, 1);
    EXPECT_LE(orientation, 8);
    const auto props = galerion::ex_if(path.string());
    // Loose bound: the decoded texts together may not exceed four times the file size.
    EXPECT_LE(props.titre.size() + props.commentaire.size() + props.date.size(), 4 * size);
  }
  if (corpus) {
    // With the corpus present, more than 100 files must have run, so a mostly missing corpus
    // fails.
    EXPECT_GT(files, 100);
  }
}

}  // namespace
