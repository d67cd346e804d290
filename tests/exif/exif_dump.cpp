// SPDX-License-Identifier: GPL-3.0-or-later
// exif_dump FILE...: prints what the EXIF reader finds in each file, one line per entry in the
// corpus dump format, so that any file can be compared with an independent tool by hand.
#include <cstdio>
#include <filesystem>
#include <string>

#include "exif/EXIF_Read.h"
#include "tests/exif/dump_rows.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: exif_dump FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    std::uint32_t thumb_length = 0;
    const galerion::ExifData data = galerion::ReadExifData(path, thumb_length);
    const std::string name = std::filesystem::path(path).filename().string();
    if (data.App1Marker == 0) {
      std::printf("# %s no-exif\n", name.c_str());
      continue;
    }
    std::printf("# %s byteorder=%s\n", name.c_str(), data.ByteOrder == 0x4949 ? "II" : "MM");
    for (const auto& row : galerion::test::dump_rows(data)) {
      std::printf("%s\n", galerion::test::dump_line(row).c_str());
    }
    if (!data.Thumbnail.empty()) std::printf("# thumbnail %zu bytes\n", data.Thumbnail.size());
  }
  return 0;
}
