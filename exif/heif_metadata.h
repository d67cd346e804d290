// SPDX-License-Identifier: GPL-3.0-or-later
// HEIF files (the HEIC photos of phones) for the metadata readers: the Exif and XMP items of
// the file's 'meta' box, found through its item list (iinf) and item locations (iloc), and
// given to the JPEG readers as the APP1 segments a JPEG would hold them in, so that titles,
// comments, dates and captions follow exactly the JPEG rules.
//
// Parsed here with the bounds-checked ByteReader and box walker rather than libheif: a run reads
// the metadata of every photo in its own process, and a hostile file must not reach a large parser
// there (the resizer, a separate process, is where libheif decodes the picture).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exif/source_octets.h"

namespace galerion {

// True when the bytes begin with an ISOBMFF 'ftyp' box whose major or compatible brands name a
// HEIF still image (heic, heix, heim, heis, mif1, msf1...): format_fichier.h.
bool IsHeif(std::span<const std::uint8_t> head);

// Where an item's bytes lie in the file: extents to be joined in order.
struct HeifExtent {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};
struct HeifMetadataItems {
  std::vector<HeifExtent> exif;  // the Exif item: a 32-bit offset, then the TIFF header
                                 // (some writers leave the offset out)
  std::vector<HeifExtent> xmp;   // the mime item of type application/rdf+xml
};

// The top-level box that holds the item tables: the bytes of the file's first `meta` box,
// wherever it lies (some phones write it after gigabytes of media data), found by a bounded
// walk of the top-level box headers. Empty when there is none or it is longer than `max`.
std::vector<std::uint8_t> HeifMetaBox(const SourceOctets& file, std::uint64_t max);

// The locations of the first Exif and XMP items of `head` (the file's first bytes, its
// 'meta' box included, or that box alone). Items stored other than at file offsets (in
// 'idat') are skipped.
HeifMetadataItems FindHeifMetadata(std::span<const std::uint8_t> head);

// The primary image's size as shown: its 'ispe' width and height, swapped when its 'irot'
// turns it by a quarter. {0, 0} when the tables do not say.
struct HeifSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
HeifSize HeifUprightSize(std::span<const std::uint8_t> head);

// A JPEG header holding `exif_item` (the Exif item's bytes, with or without its offset field)
// as an EXIF APP1 segment and `xmp` as an XMP APP1 segment, each left out when empty or too
// large for a segment.
std::vector<std::uint8_t> HeifMetadataAsJpegHead(std::span<const std::uint8_t> exif_item,
                                                 std::span<const std::uint8_t> xmp);

}  // namespace galerion
