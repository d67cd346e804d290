// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG_Captions: the caption-bearing segments of a JPEG header beside EXIF, read with the same
// distrust as the EXIF reader: the XMP packet of an APP1 segment ("http://ns.adobe.com/xap/1.0/")
// and the IPTC record of a Photoshop APP13 segment ("Photoshop 3.0", 8BIM resource 0x0404).
// The packet is handed over as bytes; parsing XMP is the XMP library's work, not ours.
//
// Also the text of the two EXIF caption tags, ImageDescription and UserComment.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "exif/EXIF_Declare.h"

namespace galerion {

// IPTC application record texts, as UTF-8.
struct IptcCaptions {
  std::string ObjectName;       // 2:05
  std::string Headline;         // 2:105
  std::string CaptionAbstract;  // 2:120
};

struct CaptionSegments {
  // The first standard XMP packet of the header, as stored; empty when there is none.
  std::string XmpPacket;
  IptcCaptions Iptc;
};

// Reads the header segments of `bytes` (the beginning of a JPEG file). A value that does not
// fit inside its segment is left empty; a file that is not a JPEG gives an empty record.
CaptionSegments ReadCaptionSegments(std::span<const std::uint8_t> bytes);

// The IPTC datasets of one record block (the data of an 8BIM 0x0404 resource). Texts are UTF-8
// when dataset 1:90 declares UTF-8 (and they are valid UTF-8), Windows-1252 otherwise. A dataset
// met twice keeps its first value.
IptcCaptions ParseIptcRecords(std::span<const std::uint8_t> block);

// A text of 8-bit characters whose code the file does not give: up to the first zero byte,
// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
std::string NarrowText(std::span<const std::uint8_t> bytes);

// ImageDescription (0x010E) of IFD0, a NarrowText.
std::string ImageDescriptionText(const ExifTag& tag);

// UserComment (0x9286) of the Exif directory: the 8-byte character-code header, then ASCII
// text up to the first zero byte, or UTF-16 text in the file's byte order (a byte-order mark
// wins); JIS and unknown codes give an empty text. Trailing blanks are dropped.
// byte_order: ExifData::ByteOrder of the file.
std::string UserCommentText(const ExifTag& tag, std::uint32_t byte_order);

}  // namespace galerion
