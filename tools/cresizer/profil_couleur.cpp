// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/profil_couleur.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "tools/cresizer/lumiere_lineaire.h"
#include "tools/cresizer/source_jpeg.h"

namespace cresizer {

// rangee_ uses conversion_ already moved in, which holds because it is declared after conversion_;
// it holds one converted row, largeur × output channels interleaved.
SourceConvertie::SourceConvertie(Plan pixels, std::unique_ptr<ConversionCouleur> conversion)
    : pixels_(std::move(pixels)),
      conversion_(std::move(conversion)),
      rangee_(static_cast<std::size_t>(pixels_.largeur) *
              static_cast<std::size_t>(conversion_->canaux_sortie())) {}

void SourceConvertie::remplir(int y, std::int16_t* ligne) const {
  const int canaux = conversion_->canaux_sortie();
  const std::size_t l = static_cast<std::size_t>(pixels_.largeur);
  // The scratch row is reused on every call, which is why it is mutable while remplir is const.
  conversion_->convertir(pixels_.ligne(y), rangee_.data(), pixels_.largeur);
  for (int c = 0; c < canaux; ++c) {
    std::int16_t* d = ligne + static_cast<std::size_t>(c) * l;
    const std::uint16_t* s = rangee_.data() + c;
    // Deinterleaves: channel c is read every `canaux` samples into its own run of the row, as
    // ImageLineaire lays it out.
    for (std::size_t x = 0; x < l; ++x, s += canaux) {
      // Rescales 0..65535 to 0..k_lumiere_max, rounding: 65535 gives 16383, 32768 gives 8192.
      // 65535 × 16383 + 32767 still fits in 32 signed bits.
      d[x] = static_cast<std::int16_t>((std::int32_t{*s} * k_lumiere_max + 32767) / 65535);
    }
  }
}

std::unique_ptr<SourceLumiere> en_lumiere(Plan pixels, const ProfilIcc& profil, bool cmjn_inverse,
                                          std::string& avertissement, Analyseur analyser,
                                          AnalyseurEspace analyser_decrit) {
  const std::string pris_comme_srgb = " ; couleurs prises comme sRGB";
  // The profile's own warning is kept, and reasons found below are appended to it.
  avertissement = profil.raison;
  // A damaged profile is never analysed; the picture goes to the table path below.
  if (profil.etat == ProfilIcc::Etat::endommage) {
    avertissement += pris_comme_srgb;
  } else if (profil.etat != ProfilIcc::Etat::absent) {
    AnalyseProfil a = profil.etat == ProfilIcc::Etat::present
                          ? analyser(profil.octets, pixels.canaux, cmjn_inverse)
                          : analyser_decrit(profil.espace, pixels.canaux);
    // The converting source takes ownership of the pixels and the conversion.
    if (a.issue == AnalyseProfil::Issue::a_convertir) {
      return std::make_unique<SourceConvertie>(std::move(pixels), std::move(a.conversion));
    }
    if (a.issue == AnalyseProfil::Issue::inutilisable) {
      // The separator is added only after an earlier warning. Issue srgb falls through with no
      // warning added.
      avertissement += (avertissement.empty() ? "" : " ; ") + a.raison + pris_comme_srgb;
    }
  }
  // CMYK reaches here only when no conversion was built, and is turned into RGB so that the tables
  // can read it.
  if (pixels.canaux == 4) pixels = cmjn_vers_rgb(pixels, cmjn_inverse);
  return std::make_unique<SourceSrgb>(std::move(pixels));
}

}  // namespace cresizer
