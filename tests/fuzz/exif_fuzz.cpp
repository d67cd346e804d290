// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the EXIF reader and the caption segment readers (XMP packet, IPTC) on a whole file held
// in memory, and the value formatting on whatever it reads; then the other walks of the same
// JPEG segment walker (frame size, the resizer's segments and comment). Beside the sanitizers, it
// checks the promises the rest of the program relies on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "commun/texte.h"
#include "exif/EXIF_Read.h"
#include "exif/EXIF_Utils.h"
#include "exif/jpeg_captions.h"
#include "exif/metadonnees_images.h"
#include "exif/orientation.h"
#include "exif/picture_size.h"
#include "exif/segments_jpeg.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void visit(const galerion::ExifDirectory& dir, std::uint32_t byte_order) {
  for (const galerion::ExifTag& e : dir.Entries) {
    check(e.Value.empty() ||
          e.Value.size() == std::uint64_t{galerion::TypeLength(e.DataType)} * e.Count);
    (void)galerion::FormatTagValue(e.Value, e.Count, e.DataType);
    (void)galerion::WideBytesToText(e.Value);
    check(galerion::est_utf8(galerion::ImageDescriptionText(e)));
    check(galerion::est_utf8(galerion::UserCommentText(e, byte_order)));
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
  for (const auto& dir : exif.Images) visit(dir, exif.ByteOrder);
  for (const auto& dir : exif.ExifDir) visit(dir, exif.ByteOrder);
  for (const auto& dir : exif.GPSDir) visit(dir, exif.ByteOrder);
  visit(exif.InteropDir, exif.ByteOrder);
  // The caption segments: the packet lies inside the input, every text is UTF-8.
  const galerion::CaptionSegments captions = galerion::ReadCaptionSegments(bytes);
  check(captions.XmpPacket.size() <= size);
  for (const std::string* t :
       {&captions.Iptc.ObjectName, &captions.Iptc.Headline, &captions.Iptc.CaptionAbstract}) {
    check(galerion::est_utf8(*t));
  }
  // The same bytes as one IPTC record block, which the segments rarely reach.
  const galerion::IptcCaptions iptc = galerion::ParseIptcRecords(bytes);
  check(galerion::est_utf8(iptc.CaptionAbstract));
  const int orientation = galerion::OrientationFromJpeg(bytes);
  check(orientation >= 1 && orientation <= 8);
  if (const auto picture = galerion::StoredSizeFromJpeg(bytes)) {
    check(picture->width > 0 && picture->height > 0);
  }
  // The resizer's walk gives whole segments only, in order.
  std::uint64_t previous_end = 0;
  for (const galerion::SegmentJpeg& s : galerion::segments_entete(bytes)) {
    check(s.debut >= previous_end && s.fin() <= size &&
          galerion::donnees_segment(bytes, s).size() == s.longueur - 2u);
    previous_end = s.fin();
  }
  if (const auto comment = galerion::premier_commentaire(bytes)) check(comment->size() < size);
  // The PNG, WebP and GIF readers: what they give lies inside the input.
  for (auto lire : {galerion::lire_metadonnees_png, galerion::lire_metadonnees_webp,
                    galerion::lire_metadonnees_gif}) {
    const galerion::MetadonneesImage m = lire(galerion::ByteReader(bytes));
    check(m.exif.size() <= size && m.xmp.size() <= size);
  }
  return 0;
}
