// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cresizer/profils_lcms.h"

#include <gtest/gtest.h>

namespace cresizer_test {

// Parametric type 4 is Y = (aX + b)^g above d and Y = cX below it; with g = 2.4, a = 1/1.055, b =
// 0.055/1.055, c = 1/12.92 and d = 0.04045 this is the sRGB curve.
Courbe courbe_srgb() {
  const double p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  return Courbe(cmsBuildParametricToneCurve(nullptr, 4, p));
}

// The one curve is used for all three channels, with a D65 white point.
Profil profil_rgb(cmsCIExyYTRIPLE primaires, cmsToneCurve* courbe) {
  const cmsCIExyY d65{0.3127, 0.3290, 1.0};
  cmsToneCurve* courbes[3] = {courbe, courbe, courbe};
  return Profil(cmsCreateRGBProfile(&d65, &primaires, courbes));
}

Profil adobe_rgb() {
  // 563/256 ≈ 2.199, the gamma of Adobe RGB.
  const Courbe g(cmsBuildGamma(nullptr, 563.0 / 256));
  return profil_rgb({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, g.get());
}

// P3 primaries with the sRGB curve and white point.
Profil display_p3() {
  const Courbe c = courbe_srgb();
  return profil_rgb({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, c.get());
}

Profil gris(cmsToneCurve* courbe) { return Profil(cmsCreateGrayProfile(cmsD50_xyY(), courbe)); }

Profil gris_gamma_18() {
  const Courbe g(cmsBuildGamma(nullptr, 1.8));
  return gris(g.get());
}

Profil gris_srgb() {
  const Courbe c = courbe_srgb();
  return gris(c.get());
}

Profil srgb() { return Profil(cmsCreate_sRGBProfile()); }

// The first call, with a null buffer, only sets n to the profile's size; the second fills the
// buffer of that size.
std::vector<std::uint8_t> octets_profil(void* p) {
  cmsUInt32Number n = 0;
  cmsSaveProfileToMem(p, nullptr, &n);
  std::vector<std::uint8_t> o(n);
  cmsSaveProfileToMem(p, o.data(), &n);
  return o;
}

cmsUInt32Number format_de(const Pixels& p) { return p.canaux == 1 ? TYPE_GRAY_8 : TYPE_RGB_8; }

// Copying p first gives r the same size and shape, so the transform writes straight into r.v.
Pixels convertir(const Pixels& p, void* de, void* vers) {
  Pixels r = p;
  cmsHTRANSFORM t = cmsCreateTransform(de, format_de(p), vers, format_de(p), INTENT_PERCEPTUAL, 0);
  EXPECT_NE(t, nullptr);
  cmsDoTransform(t, p.v.data(), r.v.data(),
                 static_cast<cmsUInt32Number>(p.largeur) * static_cast<cmsUInt32Number>(p.hauteur));
  cmsDeleteTransform(t);
  return r;
}

// Mismatched shapes return 1e9 so that any threshold the tests set fails.
double delta_e_moyen(const Pixels& a, const Pixels& b) {
  if (a.largeur != b.largeur || a.hauteur != b.hauteur || a.canaux != b.canaux) return 1e9;
  const Profil s = a.canaux == 1 ? gris_srgb() : srgb();
  // Both pictures are read as sRGB (or grey on the sRGB curve) and taken to Lab with a D50 white,
  // relative colorimetric, then cmsDeltaE averages the per-pixel differences.
  const Profil lab(cmsCreateLab4Profile(nullptr));
  cmsHTRANSFORM t = cmsCreateTransform(s.get(), format_de(a), lab.get(), TYPE_Lab_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, 0);
  const std::size_t n = static_cast<std::size_t>(a.largeur) * a.hauteur;
  std::vector<cmsCIELab> la(n), lb(n);
  cmsDoTransform(t, a.v.data(), la.data(), static_cast<cmsUInt32Number>(n));
  cmsDoTransform(t, b.v.data(), lb.data(), static_cast<cmsUInt32Number>(n));
  cmsDeleteTransform(t);
  double somme = 0;
  for (std::size_t i = 0; i < n; ++i) somme += cmsDeltaE(&la[i], &lb[i]);
  return somme / static_cast<double>(n);
}

}  // namespace cresizer_test
