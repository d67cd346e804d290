// SPDX-License-Identifier: GPL-3.0-or-later
// Colour profiles made with LittleCMS for the resizer's colour tests, the conversions that
// make their sources and references, and the colour difference the copies are judged by.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/cresizer/outils.h"

namespace cresizer_test {

struct FermerProfil {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profil = std::unique_ptr<void, FermerProfil>;

struct LibererCourbe {
  void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};
using Courbe = std::unique_ptr<cmsToneCurve, LibererCourbe>;

Courbe courbe_srgb();
Profil profil_rgb(cmsCIExyYTRIPLE primaires, cmsToneCurve* courbe);
Profil adobe_rgb();
Profil display_p3();
Profil gris(cmsToneCurve* courbe);
Profil gris_gamma_18();
Profil gris_srgb();
Profil srgb();
std::vector<std::uint8_t> octets_profil(void* p);
cmsUInt32Number format_de(const Pixels& p);
// The pixels from one profile to the other, perceptual intent, 8 bits.
Pixels convertir(const Pixels& p, void* de, void* vers);
// Mean CIE 1976 colour difference between two sRGB pictures.
double delta_e_moyen(const Pixels& a, const Pixels& b);

}  // namespace cresizer_test
