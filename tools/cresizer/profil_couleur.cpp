#include "tools/cresizer/profil_couleur.h"

#include <cstddef>
#include <vector>

#include "tools/cresizer/lumiere_lineaire.h"
#include "tools/cresizer/source_jpeg.h"

namespace cresizer {

ImageLineaire convertir_en_lumiere(const Plan& pixels, const ConversionCouleur& conversion) {
  const int canaux = conversion.canaux_sortie();
  ImageLineaire img(pixels.largeur, pixels.hauteur, canaux);
  const std::size_t l = static_cast<std::size_t>(pixels.largeur);
  std::vector<std::uint16_t> rangee(l * static_cast<std::size_t>(canaux));
  auto en_lumiere = [](std::uint16_t v) {
    return static_cast<std::int16_t>((std::int32_t{v} * k_lumiere_max + 32767) / 65535);
  };
  for (int y = 0; y < pixels.hauteur; ++y) {
    conversion.convertir(pixels.ligne(y), rangee.data(), pixels.largeur);
    for (int c = 0; c < canaux; ++c) {
      std::int16_t* d = img.ligne(y, c);
      const std::uint16_t* s = rangee.data() + c;
      for (std::size_t x = 0; x < l; ++x, s += canaux) d[x] = en_lumiere(*s);
    }
  }
  return img;
}

ImageLineaire en_lumiere(const Plan& pixels, const ProfilIcc& profil, bool cmjn_inverse,
                         std::string& avertissement, Analyseur analyser) {
  if (profil.etat == ProfilIcc::Etat::endommage) {
    avertissement = profil.raison;
  } else if (profil.etat == ProfilIcc::Etat::present) {
    const AnalyseProfil a = analyser(profil.octets, pixels.canaux, cmjn_inverse);
    if (a.issue == AnalyseProfil::Issue::a_convertir) {
      return convertir_en_lumiere(pixels, *a.conversion);
    }
    if (a.issue == AnalyseProfil::Issue::inutilisable) avertissement = a.raison;
  }
  if (pixels.canaux == 4) return lineariser(cmjn_vers_rgb(pixels, cmjn_inverse));
  return lineariser(pixels);
}

}  // namespace cresizer
