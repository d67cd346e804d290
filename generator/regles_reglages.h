// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers among an album's choices, each with its range and the words that say it:
// thumbnails per choice frame (Text5), seconds per slideshow photo (Text6) and the size of
// the banner's title. The run, the window's number boxes and galerion-cli's checks and help
// all take the ranges from here; the defaults are those of AlbumSettings.
#pragma once

#include <string>

#include "colour/regles_editeur.h"

namespace galerion {

struct RegleNombre {
  int min;
  int max;
  bool entier;        // whole numbers only; otherwise decimals are allowed
  const char* unite;  // what the number counts when it is said ("secondes"), or nullptr
};

inline constexpr RegleNombre k_regle_miniatures{4, 32, true, nullptr};
inline constexpr RegleNombre k_regle_duree_diaporama{2, 60, false, "secondes"};
inline constexpr RegleNombre k_regle_taille_titre{k_taille_min, k_taille_max, true, nullptr};

// "de 4 à 32", as the help says a range.
std::string etendue(const RegleNombre& regle);

// "entre 2 et 60 secondes", as the window says a value it brought back into the range.
std::string entre_bornes(const RegleNombre& regle);

// "un nombre entier de 4 à 32", "un nombre de secondes de 2 à 60": what a refused value
// should have been.
std::string valeurs_possibles(const RegleNombre& regle);

// The value brought back into the range.
double borner(const RegleNombre& regle, double valeur);

// True when the text is a plain number within the range, written as a box of the window
// takes it: at most three digits for a whole number; digits and points otherwise.
bool nombre_admis(const RegleNombre& regle, const std::string& texte);

}  // namespace galerion
