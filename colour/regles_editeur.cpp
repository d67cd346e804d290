// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/regles_editeur.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "commun/texte.h"

namespace galerion {
namespace {

// Each component is clamped into the slider range 64..255.
Rgb positions(const Rgb& c) {
  return Rgb{position_composante(c.rouge), position_composante(c.vert),
             position_composante(c.bleu)};
}

}  // namespace

int points_exemple(int taille) {
  static constexpr std::array<int, 7> k_points = {8, 10, 12, 14, 18, 24, 36};
  // The size is clamped to 1..7 and becomes an index: 5 gives index 4, which is 18 points; 0 is
  // taken as 1, which is 8 points.
  const int i = std::clamp(taille, k_taille_min, k_taille_max) - k_taille_min;
  return k_points[static_cast<std::size_t>(i)];
}

// For example, 5 gives " 5".
std::string texte_taille_titre(int taille) { return " " + std::to_string(taille); }

int position_taille(const std::string& taille_titre) {
  // Whole numbers as the window rounds them: halves go to the even neighbour.
  const double v = std::nearbyint(valeur_numerique(taille_titre));
  // In the default rounding mode, "4.5" gives 4 and "5.5" gives 6; the result is then kept within
  // 1..7.
  return static_cast<int>(std::clamp(v, double{k_taille_min}, double{k_taille_max}));
}

int position_composante(int composante) {
  return std::clamp(composante, k_composante_min, k_composante_max);
}

bool choisir_couleur_fond(const Rgb& fond, ColourScheme& schema) {
  // The colour text is written first. The previous fond_image is returned so the caller knows
  // whether an image was dropped.
  schema.couleur_fond_html = texte_couleur_html(fond);
  const bool image_quittee = schema.fond_image;
  schema.fond_image = false;
  return image_quittee;
}

EtatEditeur etat_editeur(const ColourScheme& schema) {
  EtatEditeur e;
  e.taille = position_taille(schema.taille_titre);
  e.fond = positions(lire_couleur_html(schema.couleur_fond_html));
  e.texte = positions(lire_couleur_html(schema.couleur_texte_html));
  // The labels come from the clamped positions. A scheme background of "202020" therefore shows
  // sliders at 64 and the label "404040", while the scheme keeps "202020".
  e.label6 = texte_couleur_html(e.fond);
  e.label7 = texte_couleur_html(e.texte);
  return e;
}

}  // namespace galerion
