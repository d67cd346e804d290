// Files that once broke the reader, kept under the name of what they broke.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/EXIF_Utils.h"
#include "exif/orientation.h"
#include "exif/photo_properties.h"

namespace {

namespace fs = std::filesystem;

TEST(ExifRegressions, EveryFileReadsSanely) {
  const fs::path dir = GALERION_EXIF_REGRESSIONS;
  // Without the regression folder the test is skipped rather than failed, so a tree with no such
  // files still passes.
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no regression files yet";
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Markdown files in the folder are notes and are not fed to the readers.
    if (entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses make this a vector built from the whole stream rather than a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::uint32_t thumb_length = 0;
    const auto data = galerion::ReadExifData(bytes, thumb_length);
    // The thumbnail handed back must be exactly as long as the length the reader reports.
    EXPECT_EQ(data.Thumbnail.size(), thumb_length);
    for (const auto& dir_read : data.Images) {
      for (const auto& e : dir_read.Entries) {
        // A value is either absent or exactly type length times count; widening to 64 bits first
        // keeps a huge count from wrapping.
        EXPECT_TRUE(e.Value.empty() ||
                    e.Value.size() == std::uint64_t{galerion::TypeLength(e.DataType)} * e.Count);
        (void)galerion::FormatTagValue(e.Value, e.Count, e.DataType);
      }
    }
    // Even a broken file must give one of the eight valid orientations.
    const int orientation = galerion::OrientationFromJpeg(bytes);
    EXPECT_TRUE(orientation >= 1 && orientation <= 8);
    (void)galerion::ex_if(entry.path().string());
  }
}

}  // namespace
