// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/orientation_pixels.h"

#include <cstddef>
#include <cstring>

namespace cresizer {

// Orientations 5 to 8 all transpose the picture, so the shown plane is h wide and w high.
bool orientation_echange_axes(int orientation) { return orientation >= 5 && orientation <= 8; }

Plan orienter(const Plan& stocke, int orientation) {
  // Orientation 1 and any value outside 1..8 (0, negatives, 9 and above) give back the stored
  // plane unchanged.
  if (orientation < 2 || orientation > 8) return stocke;
  const int w = stocke.largeur;
  const int h = stocke.hauteur;
  const bool echange = orientation_echange_axes(orientation);
  // Example: a stored 4000×3000 plane with orientation 6 becomes 3000 wide and 4000 high.
  Plan droit(echange ? h : w, echange ? w : h, stocke.canaux);
  const std::size_t c = static_cast<std::size_t>(stocke.canaux);
  for (int y = 0; y < droit.hauteur; ++y) {
    std::uint8_t* d = droit.ligne(y);
    for (int x = 0; x < droit.largeur; ++x) {
      // Where the shown pixel (x, y) lies in the stored picture.
      int sx = x;
      int sy = y;
      // For orientation 6, shown (0, 0) reads stored (0, h-1): the stored bottom-left pixel
      // becomes the shown top-left. Shown x spans 0..h-1 here, so sy stays in range.
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
        default:
          break;
      }
      // One pixel's channels are copied at once, so any channel count works.
      std::memcpy(d + static_cast<std::size_t>(x) * c,
                  stocke.ligne(sy) + static_cast<std::size_t>(sx) * c, c);
    }
  }
  return droit;
}

}  // namespace cresizer
