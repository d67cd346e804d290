// SPDX-License-Identifier: GPL-3.0-or-later
// sRGB samples to linear light and back, by tables: the sRGB transfer curve, which is also
// the curve of a photo without a colour profile.
#pragma once

#include <cstdint>
#include <utility>

#include "tools/cresizer/plan_image.h"

namespace cresizer {

// An 8-bit sRGB sample as linear light (0 .. k_lumiere_max).
std::int16_t vers_lumiere(std::uint8_t srgb);

// Linear light (clamped to 0 .. k_lumiere_max) as the nearest 8-bit sRGB sample.
std::uint8_t vers_srgb(std::int32_t lumiere);

// A grey (1 channel) or RGB (3) plane of sRGB samples read in linear light, row by row.
class SourceSrgb : public SourceLumiere {
 public:
  explicit SourceSrgb(Plan srgb) : srgb_(std::move(srgb)) {}
  int largeur() const override { return srgb_.largeur; }
  int hauteur() const override { return srgb_.hauteur; }
  int canaux() const override { return srgb_.canaux; }
  void remplir(int y, std::int16_t* ligne) const override;

 private:
  Plan srgb_;
};

// Back to interleaved 8-bit sRGB samples, for the encoder.
Plan en_srgb(const ImageLineaire& image);

}  // namespace cresizer
