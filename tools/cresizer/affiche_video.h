// SPDX-License-Identifier: GPL-3.0-or-later
// A video's poster: a frame of its first seconds that is not black (a clip often opens on
// a dark frame, or a fade), decoded and turned upright by ffmpeg and handed over as raw
// RGB samples, for the resampler to make the copies as it does for a photo.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commun/resultat.h"
#include "tools/cresizer/plan_image.h"
#include "tools/cresizer/sonde_video.h"

namespace cresizer {

// The times tried, in order: 1 s, 0.5 s, 2 s, then the first frame; only those within the
// duration (all of them when it is unknown).
std::vector<double> instants_affiche(double duree);

struct Luminosite {
  double moyenne = 0;  // of the luma, 0 to 255
  double ecart = 0;    // standard deviation of the luma
};
Luminosite mesurer_luminosite(const Plan& image);
// A black frame, or a blank one (a flat colour, as in a fade): no poster.
bool image_vide(const Luminosite& l);

// A binary PPM (P6, 8 bits) as an RGB plane; nothing when malformed or beyond the pixel
// limit of photos.
std::optional<Plan> lire_ppm(std::span<const std::uint8_t> octets);

// ffmpeg's arguments (without the program) for the frame at `instant` seconds, upright, as
// a PPM on its standard output.
std::vector<std::string> arguments_affiche(const std::string& chemin, const InfosVideo& infos,
                                           double instant);

// The poster of the video at `chemin`, upright; a French message naming the file when no
// frame could be decoded.
galerion::Result<Plan> extraire_affiche(const std::string& chemin, const InfosVideo& infos);

}  // namespace cresizer
