// SPDX-License-Identifier: GPL-3.0-or-later
// Separable Lanczos-3 resampling of pictures in linear light. Each output sample is centred
// on its own position in the source (centre-to-centre mapping), and the window widens with
// the reduction so that downscaling never aliases. Fixed-point arithmetic: integer sums may
// be regrouped freely, which lets the compiler vectorise both passes; 14-bit weights on
// 14-bit light are far beyond what 8-bit output can show.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/cresizer/plan_image.h"

namespace cresizer {

inline constexpr int k_bits_poids = 14;  // weights are in units of 1/16384

// Weights of one axis: output sample i reads source samples premier[i] .. premier[i]+taille-1
// with weights poids[i*taille .. i*taille+taille-1] (zero-padded, summing to exactly 16384).
struct Noyau {
  int taille = 0;
  std::vector<int> premier;
  std::vector<std::int16_t> poids;
};

// `echelle` is the number of source samples per output sample along the axis (above 1 when
// reducing). Output sample i is centred on source position (i + 0.5) * echelle.
Noyau noyau_lanczos3(int taille_source, int taille_sortie, double echelle);

// Resizes `source` into `sortie`, whose size and channel count are already set; the light
// written is clamped to 0 .. k_lumiere_max.
void redimensionner(const SourceLumiere& source, ImageLineaire& sortie, double echelle_x,
                    double echelle_y);
void redimensionner(const ImageLineaire& source, ImageLineaire& sortie, double echelle_x,
                    double echelle_y);

}  // namespace cresizer
