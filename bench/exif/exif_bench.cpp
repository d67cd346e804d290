// SPDX-License-Identifier: GPL-3.0-or-later
// Time per file of the EXIF reader (file read included) and of the photo properties, over a
// folder of JPEG files: by default the real camera files of the shared corpus. Also shows how
// much of each file the reader loads, since it should read only the header segments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/proprietes_exif.h"
#include "legendes/proprietes_photo.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(GALERION_EXIF_CORPUS) / "jpeg";
  const int rounds = argc > 2 ? std::max(1, std::stoi(argv[2])) : 20;
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  if (files.empty()) {
    std::fprintf(stderr, "exif_bench: no files in %s\n", dir.string().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  std::uint64_t file_bytes = 0, loaded_bytes = 0, largest_load = 0, entries = 0;
  for (const auto& f : files) {
    const auto head = galerion::LoadFileBytes(f);
    if (!head) continue;
    file_bytes += head->file_length;
    loaded_bytes += head->bytes.size();
    largest_load = std::max<std::uint64_t>(largest_load, head->bytes.size());
  }

  auto time_per_file = [&](auto&& read_one) {
    std::vector<double> per_round;
    for (int r = 0; r < rounds; ++r) {
      const auto start = Clock::now();
      for (const auto& f : files) read_one(f);
      const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
      per_round.push_back(spent.count() / static_cast<double>(files.size()));
    }
    std::sort(per_round.begin(), per_round.end());
    return per_round;
  };
  const auto read = time_per_file([&](const std::string& f) {
    std::uint32_t thumb = 0;
    const auto data = galerion::ReadExifData(f, thumb);
    for (const auto& d : data.Images) entries += d.Entries.size();
  });
  const auto props = time_per_file([](const std::string& f) { (void)galerion::ex_if(f); });
  // Every caption source: EXIF, IPTC, the XMP packet through the XMP library, the sidecar lookup.
  const auto captions =
      time_per_file([](const std::string& f) { (void)galerion::proprietes_photo(f, true); });

  std::printf("%zu files in %s, %d rounds\n", files.size(), dir.string().c_str(), rounds);
  std::printf("ReadExifData: %.1f us per file (median round; best %.1f, worst %.1f)\n",
              read[read.size() / 2], read.front(), read.back());
  std::printf("ex_if:        %.1f us per file (median round; best %.1f, worst %.1f)\n",
              props[props.size() / 2], props.front(), props.back());
  std::printf("captions:     %.1f us per file (median round; best %.1f, worst %.1f)\n",
              captions[captions.size() / 2], captions.front(), captions.back());
  std::printf("loaded %.1f KiB per file on average of %.1f KiB; largest load %.1f KiB\n",
              static_cast<double>(loaded_bytes) / 1024.0 / static_cast<double>(files.size()),
              static_cast<double>(file_bytes) / 1024.0 / static_cast<double>(files.size()),
              static_cast<double>(largest_load) / 1024.0);
  return entries > 0 ? 0 : 1;
}
