// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/marque_lecture.h"

#include <algorithm>
#include <cmath>

namespace cresizer {
namespace {

// The disc's radius, of the short side; its darkness; the triangle's opacity.
constexpr double k_rayon = 0.2;
constexpr double k_opacite_disque = 0.5;
constexpr double k_opacite_triangle = 0.95;

double couverture(double distance_interieure) {
  // A pixel half inside the edge is half covered.
  return std::clamp(distance_interieure + 0.5, 0.0, 1.0);
}

// Signed distance from (x, y) to the inside of the half-plane left of a->b (positive
// inside), for a triangle given counter-clockwise in screen coordinates.
double cote(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  return ((x - ax) * dy - (y - ay) * dx) / std::hypot(dx, dy);
}

std::uint8_t fondre(std::uint8_t fond, double couleur, double alpha) {
  return static_cast<std::uint8_t>(std::lround(fond + (couleur - fond) * alpha));
}

}  // namespace

void dessiner_marque_lecture(Plan& image) {
  const double cx = image.largeur / 2.0, cy = image.hauteur / 2.0;
  const double r = std::max(3.0, k_rayon * std::min(image.largeur, image.hauteur));
  // The triangle's centroid sits on the disc's centre.
  const double ax = cx - 0.35 * r, ay = cy - 0.45 * r;
  const double bx = cx - 0.35 * r, by = cy + 0.45 * r;
  const double tx = cx + 0.7 * r, ty = cy;
  const int x0 = std::max(0, static_cast<int>(cx - r - 1));
  const int x1 = std::min(image.largeur - 1, static_cast<int>(cx + r + 1));
  const int y0 = std::max(0, static_cast<int>(cy - r - 1));
  const int y1 = std::min(image.hauteur - 1, static_cast<int>(cy + r + 1));
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* ligne = image.ligne(y);
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double disque = couverture(r - std::hypot(px - cx, py - cy));
      if (disque <= 0) continue;
      const double triangle =
          couverture(std::min({cote(px, py, ax, ay, bx, by), cote(px, py, bx, by, tx, ty),
                               cote(px, py, tx, ty, ax, ay)}));
      std::uint8_t* p = ligne + static_cast<std::size_t>(x) * image.canaux;
      for (int c = 0; c < image.canaux; ++c) {
        p[c] = fondre(p[c], 0, disque * k_opacite_disque);
        p[c] = fondre(p[c], 255, triangle * k_opacite_triangle);
      }
    }
  }
}

}  // namespace cresizer
