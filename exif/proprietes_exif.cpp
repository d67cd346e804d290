// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/proprietes_exif.h"

#include <exception>

#include "exif/EXIF_Read.h"
#include "exif/EXIF_Utils.h"

namespace galerion {
namespace {

constexpr std::uint32_t k_tag_xp_title = 0x9C9B;
constexpr std::uint32_t k_tag_xp_comment = 0x9C9C;
constexpr std::uint32_t k_tag_date_time_original = 0x9003;

// Title and comment from image `index` of the file (0 main image, 1 thumbnail), the date from
// the Exif directory; a later entry with the same tag wins.
ProprietesPhoto aff_exif_image(const ExifData& infos_exif, std::size_t index) {
  ProprietesPhoto p;
  if (index < infos_exif.Images.size()) {
    for (const ExifTag& tag : infos_exif.Images[index].Entries) {
      if (tag.Tag == k_tag_xp_title) p.titre = WideBytesToText(tag.Value);
      if (tag.Tag == k_tag_xp_comment) p.commentaire = WideBytesToText(tag.Value);
    }
  }
  if (index < infos_exif.ExifDir.size()) {
    for (const ExifTag& tag : infos_exif.ExifDir[index].Entries) {
      if (tag.Tag == k_tag_date_time_original) {
        p.date = FormatTagValue(tag.Value, tag.Count, tag.DataType);
      }
    }
  }
  return p;
}

}  // namespace

ProprietesPhoto aff_exif(const ExifData& infos_exif) { return aff_exif_image(infos_exif, 0); }

ProprietesPhoto ex_if(const std::string& chemin) {
  // The pages can do without a caption; a photo never stops the run for its metadata, even
  // if memory runs out.
  try {
    std::uint32_t taille_vignette = 0;
    return aff_exif(ReadExifData(chemin, taille_vignette));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace galerion
