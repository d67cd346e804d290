// SPDX-License-Identifier: GPL-3.0-or-later
// The colour editor's rules without its window: the slider ranges, the size rule (the
// title size as the banner carries it and the point size of the sample box), and the
// slider values and texts that show a ColourScheme (the editor's load and maj_couleur).
#pragma once

#include <string>

#include "colour/conversion_couleurs.h"
#include "colour/schema_couleurs.h"

namespace galerion {

// Colour sliders: every component the editor produces lies between 40 and FF.
inline constexpr int k_composante_min = 64;
inline constexpr int k_composante_max = 255;
// Title size slider (VScroll1): the HTML font sizes.
inline constexpr int k_taille_min = 1;
inline constexpr int k_taille_max = 7;
// Slider positions of a freshly loaded editor: C0C0C0 on 404040, size 6.
inline constexpr int k_fond_initial = 192;
inline constexpr int k_texte_initial = 64;
inline constexpr int k_taille_initiale = 6;

// Point size of the sample box Text1 for a title size: 8, 10, 12, 14, 18, 24, 36 for
// sizes 1 to 7; sizes outside are taken as the nearest end.
int points_exemple(int taille);

// taille_titre for a slider value: the number with one blank before it (" 5").
std::string texte_taille_titre(int taille);

// Slider position for a title size text: its numeric value (leading blanks skipped)
// rounded to a whole number and kept within 1 to 7.
int position_taille(const std::string& taille_titre);

// Slider position for a colour component: kept within 64 to 255.
int position_composante(int composante);

// A background colour chosen with the editor's sliders, written into the scheme. The pages
// are to show it: a background image chosen before gives way to it. True when it did, so that
// the window shows "couleurs personnalisées" selected in place of "fichier d'arrière-plan".
bool choisir_couleur_fond(const Rgb& fond, ColourScheme& schema);

// What the editor shows for a scheme: slider positions and the colour texts read back from
// them. A colour text the sliders cannot hold (a component below 40, for instance) is shown
// at the nearest slider position; the scheme's texts themselves are never changed here.
struct EtatEditeur {
  int taille;          // VScroll1
  Rgb fond;            // HScrollr, HScrollv, HScrollb
  Rgb texte;           // HScrollpr, HScrollpv, HScrollpb
  std::string label6;  // background RRGGBB as the sliders hold it
  std::string label7;  // text colour RRGGBB as the sliders hold it
};
EtatEditeur etat_editeur(const ColourScheme& schema);

}  // namespace galerion
