// Fuzzes the EXIF reader on a whole file held in memory, and the value formatting on whatever
// it reads. Beside the sanitizers, it checks the promises the rest of the program relies on.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exif/EXIF_Read.h"
#include "exif/EXIF_Utils.h"
#include "exif/orientation.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void visit(const galerion::ExifDirectory& dir) {
  for (const galerion::ExifTag& e : dir.Entries) {
    check(e.Value.empty() ||
          e.Value.size() == std::uint64_t{galerion::TypeLength(e.DataType)} * e.Count);
    (void)galerion::FormatTagValue(e.Value, e.Count, e.DataType);
    (void)galerion::WideBytesToText(e.Value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::uint32_t thumb_length = 0;
  const galerion::ExifData exif = galerion::ReadExifData(bytes, thumb_length);
  check(exif.Images.empty() || exif.Images.size() == 2);
  check(exif.Thumbnail.size() == thumb_length && thumb_length <= size);
  check(exif.ImageDataStart <= size);
  for (const auto& dir : exif.Images) visit(dir);
  for (const auto& dir : exif.ExifDir) visit(dir);
  for (const auto& dir : exif.GPSDir) visit(dir);
  visit(exif.InteropDir);
  const int orientation = galerion::OrientationFromJpeg(bytes);
  check(orientation >= 1 && orientation <= 8);
  return 0;
}
