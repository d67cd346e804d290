// SPDX-License-Identifier: GPL-3.0-or-later
// HDR video brought to the web's SDR. A phone films in HDR (HLG or PQ transfer, BT.2020
// primaries, 10 bits); browsers and the web version's 8-bit H.264 expect BT.709. Read as if
// they were BT.709, HDR code values look grey and dim and their colours are off, so such a
// video is tone-mapped (its light brought within SDR's range) by ffmpeg's filters, for the
// web version and the poster alike.
#pragma once

#include <string>

#include "tools/cresizer/sonde_video.h"

namespace cresizer {

enum class SortieSdr {
  yuv420p,  // a video: limited range, 4:2:0 (which wants an even width and height)
  rgb,      // a picture: full-range RGB (gbrp), any size
};

// The filters (ffmpeg's -vf syntax) that turn a decoded frame of this HDR stream into BT.709
// (primaries, transfer and, for a video, matrix). Built only from names of a fixed list:
// what ffprobe read from the file never enters the filter graph as it is.
std::string filtre_vers_sdr(const InfosVideo& infos, SortieSdr sortie);

}  // namespace cresizer
