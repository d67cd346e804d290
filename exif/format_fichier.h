// SPDX-License-Identifier: GPL-3.0-or-later
// What kind of file a photo or video is, told by its first bytes and never by its name: the
// run, the caption window and the resizer all ask here, so that they agree on every file.
// An ISO base media file says what it holds by the brands of its first box ('ftyp'): a HEIF
// still image (heic, mif1...), a video (isom, mp42, "qt  ", 3gp...), sound (M4A...), or
// an AVIF picture, or something else in the same boxes (raw pictures). PNG, WebP and GIF
// open with signatures of their own. An old QuickTime file has no 'ftyp'
// and starts with one of its own boxes.
#pragma once

#include <cstdint>
#include <span>

namespace galerion {

enum class FormatFichier {
  autre,  // not told by these bytes: a JPEG, say, or too few bytes
  heif,   // a HEIF still image, whatever other brands it names
  video,  // an MP4, MOV, M4V or 3GP video
  son,    // an M4A, M4B or M4P sound file: no video for the album, but ffmpeg's to read
  avif,   // an AVIF still image or sequence (AV1 in HEIF's boxes)
  png,    // a PNG picture (its eight-byte signature)
  webp,   // a WebP picture (a RIFF file of form WEBP)
  gif,    // a GIF picture, still or animated (GIF87a, GIF89a)
};

// `tete`: the start of a file; 64 bytes hold every usual first box.
FormatFichier format_fichier(std::span<const std::uint8_t> tete);

}  // namespace galerion
