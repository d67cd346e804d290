// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/fond_transparence.h"

#include <cstddef>

namespace cresizer {

void aplatir_rgba(const std::uint8_t* rgba, std::uint8_t* rgb, int n, galerion::CouleurFond fond) {
  const int f[3] = {fond.r, fond.g, fond.b};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const std::uint8_t* p = rgba + i * 4;
    const int a = p[3];
    // Read before any is written: the two may be the same buffer.
    const std::uint8_t c[3] = {p[0], p[1], p[2]};
    for (std::size_t k = 0; k < 3; ++k) {
      rgb[i * 3 + k] = static_cast<std::uint8_t>((c[k] * a + f[k] * (255 - a) + 127) / 255);
    }
  }
}

}  // namespace cresizer
