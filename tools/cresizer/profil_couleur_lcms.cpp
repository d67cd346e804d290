// SPDX-License-Identifier: GPL-3.0-or-later
// The colour profiles read and applied by LittleCMS 2.
#include <lcms2.h>

#include <cmath>
#include <memory>

#include "tools/cresizer/profil_couleur.h"

namespace cresizer {
namespace {

// Deleters so that unique_ptr closes the library's handles on every return path, including the
// early failures.
struct FermerProfil {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profil = std::unique_ptr<void, FermerProfil>;

struct FermerTransformation {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Transformation = std::unique_ptr<void, FermerTransformation>;

struct LibererCourbe {
  void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};

// Owns one transform whose input and output formats were fixed when it was created; n is a pixel
// count.
class ConversionLcms : public ConversionCouleur {
 public:
  ConversionLcms(Transformation t, int canaux) : t_(std::move(t)), canaux_(canaux) {}
  void convertir(const std::uint8_t* entree, std::uint16_t* sortie, int n) const override {
    cmsDoTransform(t_.get(), entree, sortie, static_cast<cmsUInt32Number>(n));
  }
  int canaux_sortie() const override { return canaux_; }

 private:
  Transformation t_;
  int canaux_;
};

// sRGB's primaries and white with a straight curve: the light that the resampler works in.
Profil srgb_lineaire() {
  const cmsCIExyY blanc{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaires{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  // One gamma 1.0 curve serves all three channels.
  std::unique_ptr<cmsToneCurve, LibererCourbe> droite(cmsBuildGamma(nullptr, 1.0));
  cmsToneCurve* courbes[3] = {droite.get(), droite.get(), droite.get()};
  return Profil(cmsCreateRGBProfile(&blanc, &primaires, courbes));
}

// The grey target: D50 white and a straight curve, so grey pictures stay one channel.
Profil gris_lineaire() {
  std::unique_ptr<cmsToneCurve, LibererCourbe> droite(cmsBuildGamma(nullptr, 1.0));
  return Profil(cmsCreateGrayProfile(cmsD50_xyY(), droite.get()));
}

double srgb_vers_lineaire(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

bool courbe_srgb(void* profil, cmsTagSignature tag) {
  const auto* c = static_cast<const cmsToneCurve*>(cmsReadTag(profil, tag));
  if (c == nullptr) return false;
  // 65 points from 0 to 1, in steps of 1/64.
  for (int i = 0; i <= 64; ++i) {
    const double v = i / 64.0;
    // Within a quarter of the smallest 8-bit step of the light near black.
    if (std::fabs(cmsEvalToneCurveFloat(c, static_cast<cmsFloat32Number>(v)) -
                  srgb_vers_lineaire(v)) > 1e-4 + 2e-3 * srgb_vers_lineaire(v)) {
      return false;
    }
  }
  return true;
}

// Each of X, Y, Z must be within 2e-3 of the reference; a tag missing from either profile fails.
bool colorant(void* profil, void* reference, cmsTagSignature tag) {
  const auto* a = static_cast<const cmsCIEXYZ*>(cmsReadTag(profil, tag));
  const auto* b = static_cast<const cmsCIEXYZ*>(cmsReadTag(reference, tag));
  return a != nullptr && b != nullptr && std::fabs(a->X - b->X) < 2e-3 &&
         std::fabs(a->Y - b->Y) < 2e-3 && std::fabs(a->Z - b->Z) < 2e-3;
}

// sRGB by its content, whatever its name: the primaries and curves of sRGB in a matrix
// profile (as cameras and most programs embed it), or a grey with sRGB's curve.
bool est_srgb(void* profil) {
  // For grey only the curve is checked; RGB must be a matrix-shaper, so LUT-based profiles never
  // count as sRGB and are converted.
  if (cmsGetColorSpace(profil) == cmsSigGrayData) return courbe_srgb(profil, cmsSigGrayTRCTag);
  if (cmsGetColorSpace(profil) != cmsSigRgbData || !cmsIsMatrixShaper(profil)) return false;
  const Profil srgb(cmsCreate_sRGBProfile());
  return colorant(profil, srgb.get(), cmsSigRedColorantTag) &&
         colorant(profil, srgb.get(), cmsSigGreenColorantTag) &&
         colorant(profil, srgb.get(), cmsSigBlueColorantTag) &&
         courbe_srgb(profil, cmsSigRedTRCTag) && courbe_srgb(profil, cmsSigGreenTRCTag) &&
         courbe_srgb(profil, cmsSigBlueTRCTag);
}

AnalyseProfil inutilisable(std::string raison) {
  AnalyseProfil a;
  a.issue = AnalyseProfil::Issue::inutilisable;
  a.raison = std::move(raison);
  return a;
}

}  // namespace

// The profile must open, match the decoded channels, and not be sRGB by content; only then is a
// transform built.
AnalyseProfil analyser_profil(std::span<const std::uint8_t> octets, int canaux, bool cmjn_inverse) {
  const Profil profil(
      cmsOpenProfileFromMem(octets.data(), static_cast<cmsUInt32Number>(octets.size())));
  if (!profil) return inutilisable("profil de couleur illisible");
  const cmsColorSpaceSignature espace = cmsGetColorSpace(profil.get());
  cmsUInt32Number format = 0;
  if (canaux == 1 && espace == cmsSigGrayData) {
    format = TYPE_GRAY_8;
  } else if (canaux == 3 && espace == cmsSigRgbData) {
    format = TYPE_RGB_8;
  } else if (canaux == 4 && espace == cmsSigCmykData) {
    // The REV format reads inverted CMYK, where 0 means full ink.
    format = cmjn_inverse ? TYPE_CMYK_8_REV : TYPE_CMYK_8;
  } else {
    // Example: an RGB profile on a grey picture, or a CMYK profile on an RGB one.
    return inutilisable("profil de couleur qui ne correspond pas aux couleurs de la photo");
  }
  // A default AnalyseProfil has issue srgb and sends the picture to the tables.
  if (est_srgb(profil.get())) return {};
  const bool gris = canaux == 1;
  const Profil cible = gris ? gris_lineaire() : srgb_lineaire();
  // 16-bit output matches ConversionCouleur's 0..65535 linear range.
  Transformation t(cmsCreateTransform(profil.get(), format, cible.get(),
                                      gris ? TYPE_GRAY_16 : TYPE_RGB_16, INTENT_PERCEPTUAL, 0));
  if (!t) return inutilisable("profil de couleur inutilisable");
  AnalyseProfil a;
  a.issue = AnalyseProfil::Issue::a_convertir;
  // One output channel for grey, three otherwise: CMYK comes out as RGB.
  a.conversion = std::make_unique<ConversionLcms>(std::move(t), gris ? 1 : 3);
  return a;
}

// Code points describe only RGB; a grey or CMYK decode is refused.
AnalyseProfil analyser_espace(const EspaceRgb& e, int canaux) {
  if (canaux != 3) return inutilisable("couleurs décrites pour une autre sorte d'image");
  const cmsCIExyY blanc{e.blanc[0], e.blanc[1], 1.0};
  const cmsCIExyYTRIPLE primaires{
      {e.rouge[0], e.rouge[1], 1.0}, {e.vert[0], e.vert[1], 1.0}, {e.bleu[0], e.bleu[1], 1.0}};
  std::unique_ptr<cmsToneCurve, LibererCourbe> courbe;
  switch (e.courbe) {
    case EspaceRgb::Courbe::srgb: {
      // Parametric type 4 with these five numbers is the piecewise sRGB curve: power 2.4 above
      // 0.04045, linear slope 1/12.92 below.
      const double p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
      courbe.reset(cmsBuildParametricToneCurve(nullptr, 4, p));
      break;
    }
    case EspaceRgb::Courbe::gamma_22:
      courbe.reset(cmsBuildGamma(nullptr, 2.2));
      break;
    case EspaceRgb::Courbe::gamma_28:
      courbe.reset(cmsBuildGamma(nullptr, 2.8));
      break;
    case EspaceRgb::Courbe::lineaire:
      courbe.reset(cmsBuildGamma(nullptr, 1.0));
      break;
  }
  // A curve that could not be built, or a value left unhandled by the switch, leaves courbe null
  // and ends here.
  if (!courbe) return inutilisable("couleurs décrites inutilisables");
  cmsToneCurve* courbes[3] = {courbe.get(), courbe.get(), courbe.get()};
  const Profil profil(cmsCreateRGBProfile(&blanc, &primaires, courbes));
  if (!profil) return inutilisable("couleurs décrites inutilisables");
  const Profil cible = srgb_lineaire();
  Transformation t(
      cmsCreateTransform(profil.get(), TYPE_RGB_8, cible.get(), TYPE_RGB_16, INTENT_PERCEPTUAL, 0));
  if (!t) return inutilisable("couleurs décrites inutilisables");
  AnalyseProfil a;
  a.issue = AnalyseProfil::Issue::a_convertir;
  a.conversion = std::make_unique<ConversionLcms>(std::move(t), 3);
  return a;
}

}  // namespace cresizer
