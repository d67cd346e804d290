// SPDX-License-Identifier: GPL-3.0-or-later
// Colour profiles. A photo whose embedded profile is not sRGB (Adobe RGB from a camera,
// Display P3 from a phone, a printer's CMYK...) has its colours converted to linear sRGB
// light before it is resampled, with the perceptual intent; a photo without a profile, or
// with an sRGB one, is read as sRGB by the tables, with no colour engine started. The
// colour engine (LittleCMS) sits behind this interface, in profil_couleur_lcms.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tools/cresizer/plan_image.h"
#include "tools/cresizer/profil_icc.h"

namespace cresizer {

// One photo's conversion to linear sRGB light.
class ConversionCouleur {
 public:
  virtual ~ConversionCouleur() = default;
  // `n` pixels of the decoded layout (grey, RGB or CMYK, 8 bits each) to `n` pixels of
  // linear light, grey or R, G, B interleaved, 0 .. 65535.
  virtual void convertir(const std::uint8_t* entree, std::uint16_t* sortie, int n) const = 0;
  // Channels written per pixel: 1 (grey) or 3.
  virtual int canaux_sortie() const = 0;
};

struct AnalyseProfil {
  enum class Issue { srgb, a_convertir, inutilisable };
  Issue issue = Issue::srgb;
  std::unique_ptr<ConversionCouleur> conversion;  // when a_convertir
  std::string raison;                             // when inutilisable, in French
};

// What to do with `profil` for a picture decoded with `canaux` channels (1 grey, 3 RGB,
// 4 CMYK; `cmjn_inverse`: 0 means full ink).
AnalyseProfil analyser_profil(std::span<const std::uint8_t> profil, int canaux, bool cmjn_inverse);

// The decoded picture read in linear light through `conversion`.
class SourceConvertie : public SourceLumiere {
 public:
  SourceConvertie(Plan pixels, std::unique_ptr<ConversionCouleur> conversion);
  int largeur() const override { return pixels_.largeur; }
  int hauteur() const override { return pixels_.hauteur; }
  int canaux() const override { return conversion_->canaux_sortie(); }
  void remplir(int y, std::int16_t* ligne) const override;

 private:
  Plan pixels_;
  std::unique_ptr<ConversionCouleur> conversion_;
  mutable std::vector<std::uint16_t> rangee_;
};

// The same for a picture decoded with `canaux` channels whose numbers are in `espace`.
AnalyseProfil analyser_espace(const EspaceRgb& espace, int canaux);

using Analyseur = AnalyseProfil (*)(std::span<const std::uint8_t> profil, int canaux,
                                    bool cmjn_inverse);
using AnalyseurEspace = AnalyseProfil (*)(const EspaceRgb& espace, int canaux);

// The decoded picture (grey, RGB or CMYK) in linear light: through its profile, or the space
// its code points describe, when that is not sRGB; as sRGB otherwise (CMYK without a profile by
// the plain ink formula). A profile that cannot be used leaves its French reason in
// `avertissement`, and the picture is read as if it had none; so does the profile's own
// warning.
std::unique_ptr<SourceLumiere> en_lumiere(Plan pixels, const ProfilIcc& profil, bool cmjn_inverse,
                                          std::string& avertissement,
                                          Analyseur analyser = analyser_profil,
                                          AnalyseurEspace analyser_decrit = analyser_espace);

}  // namespace cresizer
