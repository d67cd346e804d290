// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the video reader on a whole file held in memory (the same box walk as on a file read by
// offset), the format sniffer, the HEIF item tables read by the same box walker, and the date
// texts. Beside the sanitizers, it checks the promises the pages rely on: UTF-8 texts of bounded
// size, a date in the EXIF form, a known rotation.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commun/texte.h"
#include "exif/format_fichier.h"
#include "exif/heif_metadata.h"
#include "exif/jpeg_captions.h"
#include "exif/video_date.h"
#include "exif/video_metadata.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// "AAAA", "AAAA:MM", "AAAA:MM:JJ" or "AAAA:MM:JJ HH:MM:SS", or empty.
bool exif_date(const std::string& d) {
  static constexpr std::string_view k_form = "0000:00:00 00:00:00";
  if (d.size() != 0 && d.size() != 4 && d.size() != 7 && d.size() != 10 && d.size() != 19) {
    return false;
  }
  for (std::size_t i = 0; i < d.size(); ++i) {
    const bool digit = d[i] >= '0' && d[i] <= '9';
    if (k_form[i] == '0' ? !digit : d[i] != k_form[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const galerion::FormatFichier format = galerion::format_fichier(bytes);
  check(galerion::IsVideo(bytes) == (format == galerion::FormatFichier::video));
  check(galerion::IsHeif(bytes) == (format == galerion::FormatFichier::heif));
  // The item tables are read from any bytes, as the run does before it knows they are HEIF.
  const std::vector<std::uint8_t> meta = galerion::HeifMetaBox(galerion::ByteReader(bytes), size);
  check(meta.empty() || (meta.size() >= 8 && meta.size() <= size));
  (void)galerion::FindHeifMetadata(meta);
  (void)galerion::HeifUprightSize(meta);
  (void)galerion::FindHeifMetadata(bytes);
  (void)galerion::HeifUprightSize(bytes);
  if (const auto v = galerion::ReadVideoMetadata(bytes)) {
    // A text byte becomes at most three UTF-8 bytes (Windows-1252, UTF-16).
    for (const std::string* t : {&v->title, &v->comment})
      check(galerion::est_utf8(*t) && t->size() <= 3 * size);
    check(exif_date(v->date));
    check(v->rotation == 0 || v->rotation == 90 || v->rotation == 180 || v->rotation == 270);
    check(std::isfinite(v->duration) && v->duration >= 0);
  }
  check(exif_date(
      galerion::VideoDateFromIso8601(std::string_view(reinterpret_cast<const char*>(data), size))));
  return 0;
}
