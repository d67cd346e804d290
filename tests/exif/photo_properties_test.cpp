// SPDX-License-Identifier: GPL-3.0-or-later
// The title, comment and date that the photo pages receive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/orientation.h"
#include "exif/proprietes_exif.h"
#include "tests/aides/execution.h"

namespace {

namespace fs = std::filesystem;
// Both directories come from definitions passed in by the build.
const fs::path k_fixtures = GALERION_EXIF_FIXTURES;
const fs::path k_samples = GALERION_SAMPLE_PHOTOS;

TEST(ExIf, FixturesOneAfterTheOther) {
  struct Case {
    std::string file;
    galerion::ProprietesPhoto expected;
  };
  // In this order, so that a photo without tags follows one that has them all.
  const std::vector<Case> cases = {
      {"plage_intel.jpg", {"Plage", "Coucher de soleil \u20AC", "2004:05:12 14:23:01"}},
      {"sans_exif.jpg", {}},
      {"plage_motorola.jpg", {"Plage", "Coucher de soleil \u20AC", "2004:05:12 14:23:01"}},
      {"sans_titre.jpg", {"", "", "2010:01:02 03:04:05"}},
      {"plage_intel.jpg", {"Plage", "Coucher de soleil \u20AC", "2004:05:12 14:23:01"}},
      {"missing.jpg", {}},
      {"README.md", {}},
      {".", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A missing file, a text file or a directory yields empty fields and no error.
    const auto got = galerion::ex_if((k_fixtures / c.file).string());
    EXPECT_EQ(got.titre, c.expected.titre);
    EXPECT_EQ(got.commentaire, c.expected.commentaire);
    EXPECT_EQ(got.date, c.expected.date);
  }
  // The date is exactly 19 characters: the NUL closing the EXIF string is not kept.
  EXPECT_EQ(galerion::ex_if((k_fixtures / "plage_intel.jpg").string()).date.size(), 19u);
}

TEST(ExIf, IntelAndMotorolaTwinsHoldTheSameEntries) {
  // Both reads write the thumbnail length here; it is not checked.
  std::uint32_t thumb = 0;
  const auto ii = galerion::ReadExifData((k_fixtures / "plage_intel.jpg").string(), thumb);
  const auto mm = galerion::ReadExifData((k_fixtures / "plage_motorola.jpg").string(), thumb);
  ASSERT_EQ(ii.ByteOrder, 0x4949u);
  ASSERT_EQ(mm.ByteOrder, 0x4D4Du);
  // IFD0 and IFD1 are both present in each twin.
  ASSERT_EQ(ii.Images.size(), 2u);
  ASSERT_EQ(mm.Images.size(), 2u);
  auto same = [](const galerion::ExifDirectory& a, const galerion::ExifDirectory& b) {
    ASSERT_EQ(a.Entries.size(), b.Entries.size());
    ASSERT_FALSE(a.Entries.empty());
    for (std::size_t i = 0; i < a.Entries.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a.Entries[i].Tag, b.Entries[i].Tag);
      EXPECT_EQ(a.Entries[i].DataType, b.Entries[i].DataType);
      EXPECT_EQ(a.Entries[i].Count, b.Entries[i].Count);
      EXPECT_EQ(a.Entries[i].Value, b.Entries[i].Value);
    }
  };
  // The values match byte for byte because the reader stores them little-endian whatever the
  // file's order.
  same(ii.Images[0], mm.Images[0]);
  same(ii.ExifDir[0], mm.ExifDir[0]);
}

std::string trimmed(const std::string& s) {
  // Only spaces are trimmed; a string of spaces alone becomes empty, and "  ab " gives "ab".
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // Each tab ends a field, so n tabs give n + 1 fields, and an empty line gives one empty field.
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
    out.push_back(line.substr(from, tab - from));
  }
  out.push_back(line.substr(from));
  return out;
}

// The sample album against exiftool, which decodes the same tags on its own; the orientation
// too, for the resizer.
TEST(ExIf, SampleAlbumAgreesWithExiftool) {
  if (!fs::is_directory(k_samples)) GTEST_SKIP() << "no sample photos at " << k_samples;
  if (galerion::test::executer({"exiftool", "-ver"}).code != 0) {
    GTEST_SKIP() << "exiftool is missing";
  }
  // -T prints one tab-separated line per file, -f prints "-" for absent tags, and the # suffix
  // asks for the orientation as a number.
  const galerion::test::Execution exiftool = galerion::test::executer(
      {"exiftool", "-charset", "exif=utf8", "-T", "-f", "-FileName", "-XPTitle", "-XPComment",
       "-DateTimeOriginal", "-Orientation#", k_samples.string()});
  std::istringstream lines(exiftool.sortie);
  int photos = 0;
  for (std::string line; std::getline(lines, line);) {
    auto fields = split_tabs(line);
    // File name, title, comment, date and orientation: anything else means the output was not
    // parsed as expected.
    ASSERT_EQ(fields.size(), 5u) << line;
    for (auto& f : fields) {
      if (f == "-") f.clear();  // what the file does not hold
    }
    SCOPED_TRACE(fields[0]);
    const auto got = galerion::ex_if((k_samples / fields[0]).string());
    EXPECT_EQ(trimmed(got.titre), trimmed(fields[1]));
    EXPECT_EQ(trimmed(got.commentaire), trimmed(fields[2]));
    EXPECT_EQ(trimmed(got.date), trimmed(fields[3]));
    std::ifstream in(k_samples / fields[0], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // An orientation exiftool does not report is expected to read as 1.
    EXPECT_EQ(galerion::OrientationFromJpeg(bytes), fields[4].empty() ? 1 : std::stoi(fields[4]));
    ++photos;
  }
  // The exit code is checked after the lines, so a failure still shows what was compared.
  EXPECT_EQ(exiftool.code, 0) << exiftool.erreurs;
  EXPECT_GT(photos, 0);
}

}  // namespace
