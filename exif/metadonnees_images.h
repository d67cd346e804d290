// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata of PNG, WebP and GIF pictures (screenshots, pictures from messaging apps and
// the web): their Exif block and XMP packet where the format has them, and their size from
// their own header. PNG holds them in its eXIf chunk and an uncompressed iTXt chunk of keyword
// "XML:com.adobe.xmp"; WebP in its EXIF and "XMP " chunks, its size in VP8X, VP8 or VP8L; a GIF
// has its logical screen size only. Read with the bounds-checked ByteReader, as the HEIF items.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace galerion {

struct MetadonneesImage {
  std::vector<std::uint8_t> exif;  // from the TIFF header on; empty when absent
  std::vector<std::uint8_t> xmp;   // the packet; empty when absent
  std::uint32_t largeur = 0;       // as stored, 0 when the header does not say
  std::uint32_t hauteur = 0;
};

// `octets`: the file's first bytes; what lies past them is not read. The format is told by
// format_fichier; bytes of another format give an empty result.
MetadonneesImage lire_metadonnees_png(std::span<const std::uint8_t> octets);
MetadonneesImage lire_metadonnees_webp(std::span<const std::uint8_t> octets);
MetadonneesImage lire_metadonnees_gif(std::span<const std::uint8_t> octets);

}  // namespace galerion
