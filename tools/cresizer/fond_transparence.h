// SPDX-License-Identifier: GPL-3.0-or-later
// A picture with transparent parts (a PNG screenshot, a WebP sticker, a GIF, a HEIF with an
// alpha plane) laid on the album's background colour, as the page would show it: a JPEG
// copy has no transparency, and the colour hidden under a transparent pixel is often black.
// Mixed in the stored sRGB values, as browsers mix them.
#pragma once

#include <cstdint>

#include "commun/contrat_cresizer.h"

namespace cresizer {

// `n` pixels of R, G, B, A (8 bits each, A not premultiplied) to `n` of R, G, B over `fond`.
// `rgb` may be `rgba` itself.
void aplatir_rgba(const std::uint8_t* rgba, std::uint8_t* rgb, int n, galerion::CouleurFond fond);

}  // namespace cresizer
