// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/lumiere_lineaire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace cresizer {
namespace {

double srgb_vers_lineaire(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

struct Tables {
  std::array<std::int16_t, 256> lumiere{};
  std::array<std::uint8_t, k_lumiere_max + 1> srgb{};

  Tables() {
    for (int v = 0; v < 256; ++v) {
      lumiere[static_cast<std::size_t>(v)] =
          static_cast<std::int16_t>(std::lround(srgb_vers_lineaire(v / 255.0) * k_lumiere_max));
    }
    // Code v is the nearest sRGB sample from the light halfway between v - 1 and v up to the
    // light halfway between v and v + 1: 255 thresholds instead of 16384 powers, which
    // matters to a program started once per photo.
    std::size_t x = 0;
    for (int v = 0; v < 256; ++v) {
      const double haut =
          v == 255 ? k_lumiere_max + 1.0 : srgb_vers_lineaire((v + 0.5) / 255.0) * k_lumiere_max;
      for (; x < srgb.size() && static_cast<double>(x) < haut; ++x) {
        srgb[x] = static_cast<std::uint8_t>(v);
      }
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

std::int16_t vers_lumiere(std::uint8_t srgb) { return tables().lumiere[srgb]; }

std::uint8_t vers_srgb(std::int32_t lumiere) {
  return tables().srgb[static_cast<std::size_t>(std::clamp(lumiere, 0, k_lumiere_max))];
}

void SourceSrgb::remplir(int y, std::int16_t* ligne) const {
  const auto& t = tables().lumiere;
  const std::size_t l = static_cast<std::size_t>(srgb_.largeur);
  const std::uint8_t* s = srgb_.ligne(y);
  if (srgb_.canaux == 1) {
    for (std::size_t x = 0; x < l; ++x) ligne[x] = t[s[x]];
    return;
  }
  std::int16_t* r = ligne;
  std::int16_t* g = ligne + l;
  std::int16_t* b = ligne + 2 * l;
  for (std::size_t x = 0; x < l; ++x, s += 3) {
    r[x] = t[s[0]];
    g[x] = t[s[1]];
    b[x] = t[s[2]];
  }
}

Plan en_srgb(const ImageLineaire& img) {
  const auto& t = tables().srgb;
  Plan p(img.largeur, img.hauteur, img.canaux);
  const std::size_t l = static_cast<std::size_t>(img.largeur);
  // The resampler has already clamped its output to the table's range.
  for (int y = 0; y < img.hauteur; ++y) {
    std::uint8_t* d = p.ligne(y);
    if (img.canaux == 1) {
      const std::int16_t* s = img.ligne(y);
      for (std::size_t x = 0; x < l; ++x) d[x] = t[static_cast<std::size_t>(s[x])];
    } else {
      const std::int16_t* r = img.ligne(y, 0);
      const std::int16_t* g = img.ligne(y, 1);
      const std::int16_t* b = img.ligne(y, 2);
      for (std::size_t x = 0; x < l; ++x, d += 3) {
        d[0] = t[static_cast<std::size_t>(r[x])];
        d[1] = t[static_cast<std::size_t>(g[x])];
        d[2] = t[static_cast<std::size_t>(b[x])];
      }
    }
  }
  return p;
}

}  // namespace cresizer
