// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/album_settings.h"

#include <cmath>
#include <cstdlib>

#include "commun/texte.h"
#include "generator/regles_reglages.h"

namespace galerion {

// The value is rounded before it is bounded, so "5.6" counts as 6. A text with no number reads as
// 0, which the rule then lifts into its range.
int normaliser_nb_miniatures(const std::string& text5) {
  const double v = std::round(valeur_numerique(text5));
  return static_cast<int>(borner(k_regle_miniatures, v));
}

std::string normaliser_taille_titre(const std::string& taille) {
  const double v = std::round(valeur_numerique(taille));
  return " " + std::to_string(static_cast<int>(borner(k_regle_taille_titre, v)));
}

// Only "Les deux" counts three progress steps per photo. Every other Option1 value counts two.
int pas_par_photo(int format_pages) { return format_pages == k_format_les_deux ? 3 : 2; }

}  // namespace galerion
