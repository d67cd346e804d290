// SPDX-License-Identifier: GPL-3.0-or-later
// Encodes an output picture: quality 85, 4:2:0 chroma (one plane for grayscale), optimised
// Huffman tables, and nothing but the picture: no EXIF, no GPS, no thumbnail, no profile.
#pragma once

#include <cstdint>
#include <vector>

#include "commun/resultat.h"
#include "tools/cresizer/plan_image.h"

namespace cresizer {

inline constexpr int k_qualite = 85;

// Call once at start-up, before any encoding.
void activer_huffman_optimise();

// `img` is grey (1 channel) or RGB (3 channels, stored as YCbCr 4:2:0).
galerion::Result<std::vector<std::uint8_t>> encoder(const Plan& img);

}  // namespace cresizer
