// SPDX-License-Identifier: GPL-3.0-or-later
// What an MP4, MOV or M4V video says of itself, for the pages: its title, comment and date,
// the size it is shown at and its length. Read from the boxes of the file (ISO base media
// format, of which QuickTime's is the ancestor): the movie header (mvhd), the first video
// track's header (tkhd), the user data (udta, 3GPP's titl and dscp among it), the QuickTime
// metadata keys (meta/keys/ilst) and the video's own XMP packet.
//
// Read in the run's own process, so a hostile file must never crash the reader, make it loop
// or allocate without bound: boxes are read by offset, a few bytes at a time (boites_isobmff.h),
// every size is checked against its parent, and the media data (mdat, gigabytes) is never
// read. The movie box may lie at the end of the file, after the media data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "exif/source_octets.h"

namespace galerion {

// True when the bytes (the start of a file; 64 bytes hold every usual first box) begin an
// MP4/MOV/M4V video: a 'ftyp' box naming a video brand (isom, mp42, avc1, "qt  ", M4V, 3gp...)
// and no HEIF still-image brand, or an old QuickTime file that starts with a moov, mdat, wide,
// free, skip or pnot box. HEIF photos and JPEG files are not videos (format_fichier.h).
bool IsVideo(std::span<const std::uint8_t> head);

struct VideoMetadata {
  std::string title;    // UTF-8; empty when the file holds none
  std::string comment;  // UTF-8; empty when the file holds none
  // "AAAA:MM:JJ HH:MM:SS" in local time (or the wall-clock time the phone gave with its
  // offset); only "AAAA", "AAAA:MM" or "AAAA:MM:JJ" when the file gives no more; empty when
  // unknown.
  std::string date;
  // The date is the wall-clock time where the film was made (QuickTime keys, udta), not the
  // movie header's UTC turned into this machine's time.
  bool date_murale = false;
  // The video's own XMP packet (a 'uuid' box of XMP's UUID, or an 'XMP_' box in udta); empty
  // when it holds none or one over a megabyte.
  std::string xmp;
  // The first video track's size as shown, its rotation applied (a quarter turn swaps them);
  // 0 when unknown or the file has no video track.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int rotation = 0;     // clockwise quarter turn of the display: 0, 90, 180 or 270
  double duration = 0;  // seconds; 0 when unknown
};

// The bytes of a video, read by offset: the movie box may lie after gigabytes of media data.
using VideoBytes = SourceOctets;

// The metadata of a video whose bytes `file` gives; nullopt when they hold no movie box ('moov')
// the reader can find. What a box holds wrongly is left empty; the rest is still read.
std::optional<VideoMetadata> ReadVideoMetadata(const VideoBytes& file);

// The same for bytes held in memory.
std::optional<VideoMetadata> ReadVideoMetadata(std::span<const std::uint8_t> bytes);

// The same for a file: nullopt when it cannot be opened, is not a regular file, or is not a
// video (IsVideo) with a movie box. Reads a few dozen small pieces, none over a megabyte
// whatever the file holds; like every reader here, only running out of memory throws.
std::optional<VideoMetadata> ReadVideoMetadata(const std::string& file_name);

}  // namespace galerion
