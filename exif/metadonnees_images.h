// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata of PNG, WebP and GIF pictures (screenshots, pictures from messaging apps and
// the web): their Exif block and XMP packet where the format has them, and their size from
// their own header. PNG holds them in its eXIf chunk and an uncompressed iTXt chunk of keyword
// "XML:com.adobe.xmp"; WebP in its EXIF and "XMP " chunks, its size in VP8X, VP8 or VP8L; a GIF
// has its logical screen size only. The chunks are walked by their headers through SourceOctets:
// only the chunks wanted are read, wherever they lie (WebP puts its metadata after the
// picture), and the picture data never is.
#pragma once

#include <cstdint>
#include <vector>

#include "exif/source_octets.h"

namespace galerion {

struct MetadonneesImage {
  std::vector<std::uint8_t> exif;  // from the TIFF header on; empty when absent
  std::vector<std::uint8_t> xmp;   // the packet; empty when absent
  std::uint32_t largeur = 0;       // as stored, 0 when the header does not say
  std::uint32_t hauteur = 0;
};

// The format is told by format_fichier; a file of another format gives an empty result. An
// Exif block or packet too large for a JPEG segment is left out, as for HEIF.
MetadonneesImage lire_metadonnees_png(const SourceOctets& fichier);
MetadonneesImage lire_metadonnees_webp(const SourceOctets& fichier);
MetadonneesImage lire_metadonnees_gif(const SourceOctets& fichier);

}  // namespace galerion
