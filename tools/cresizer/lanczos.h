// Separable Lanczos-3 resampling of 8-bit planes. Each output sample is centred on its own
// position in the source (centre-to-centre mapping, so chroma planes stay aligned with the
// luma), and the window widens with the reduction so that downscaling never aliases.
#pragma once

#include <vector>

#include "tools/cresizer/plan_image.h"

namespace cresizer {

// Weights of one axis: output sample i reads source samples premier[i] .. premier[i]+taille-1
// with weights poids[i*taille .. i*taille+taille-1] (zero-padded, summing to 1).
struct Noyau {
  int taille = 0;
  std::vector<int> premier;
  std::vector<float> poids;
};

// `echelle` is the number of source samples per output sample along the axis (above 1 when
// reducing). Output sample i is centred on source position (i + 0.5) * echelle.
Noyau noyau_lanczos3(int taille_source, int taille_sortie, double echelle);

// Resizes `source` into `sortie`, whose size and channel count are already set.
void redimensionner(const Plan& source, Plan& sortie, double echelle_x, double echelle_y);

}  // namespace cresizer
