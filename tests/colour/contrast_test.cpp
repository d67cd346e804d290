// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "colour/contraste.h"

namespace galerion {
namespace {

Rgb hex(const char* t) { return lire_couleur_html(t); }

// Hue in degrees of a colour that is not grey.
double teinte(const Rgb& c) {
  const double r = c.rouge / 255.0, v = c.vert / 255.0, b = c.bleu / 255.0;
  const double haut = std::max({r, v, b}), d = haut - std::min({r, v, b});
  double h = haut == r ? std::fmod((v - b) / d, 6) : haut == v ? (b - r) / d + 2 : (r - v) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

TEST(Contraste, RapportsConnus) {
  // Ratios as the guidelines' own examples and common checkers give them.
  struct Cas {
    const char *a, *b;
    double rapport;
  } cas[] = {
      {"000000", "FFFFFF", 21.0}, {"FFFFFF", "000000", 21.0}, {"777777", "FFFFFF", 4.48},
      {"767676", "FFFFFF", 4.54}, {"FF0000", "FFFFFF", 4.00}, {"0000FF", "FFFFFF", 8.59},
      {"404040", "C0C0C0", 5.70}, {"C0C0C0", "C0C0C0", 1.0},  {"FFFF00", "000000", 19.56},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(std::string(k.a) + " sur " + k.b);
    EXPECT_NEAR(rapport_contraste(hex(k.a), hex(k.b)), k.rapport, 0.01);
  }
}

TEST(Contraste, CouleurLisibleGardeLaTeinteEtAtteintAA) {
  struct Cas {
    const char* texte;
    const char* fond;
    const char* attendu;  // nullptr: any colour that passes the checks below
  } cas[] = {
      {"404040", "C0C0C0", "404040"},  // the default scheme is readable as it is
      {"777777", "FFFFFF", "767676"},  // the lightest grey that passes on white
      {"FFFFFF", "FFFFFF", "767676"},  // same colour: the nearest passing grey
      {"000000", "000000", "757575"},  // on black: the darkest grey that passes
      {"FFFF00", "FFFFFF", nullptr},   // yellow on white: a dark yellow
      {"0000FF", "000080", nullptr},   // blue on navy: a light blue
      {"FF8000", "FF8000", nullptr},   // orange on itself
      {"00FF00", "808080", nullptr},   // mid grey: either way is hard
      {"C0C0C0", "C0C0C0", nullptr},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(std::string(k.texte) + " sur " + k.fond);
    const Rgb texte = hex(k.texte), fond = hex(k.fond);
    const Rgb lisible = couleur_lisible(texte, fond);
    EXPECT_GE(rapport_contraste(lisible, fond), k_contraste_aa);
    if (k.attendu != nullptr) {
      EXPECT_EQ(texte_couleur_html(lisible), k.attendu);
    }
    const bool gris = texte.rouge == texte.vert && texte.vert == texte.bleu;
    const bool extreme = lisible == Rgb{0, 0, 0} || lisible == Rgb{255, 255, 255};
    if (!gris && !extreme) {
      // The hue stays; rounding to 8-bit components moves it by a few degrees at most.
      EXPECT_NEAR(teinte(lisible), teinte(texte), 3.0) << texte_couleur_html(lisible);
    }
  }
}

TEST(Contraste, LePlusPetitChangementQuiSuffit) {
  // Against every grey background, the result passes and one step of lightness less towards
  // the original would not: the shade moved no further than needed.
  for (int g = 0; g <= 255; g += 17) {
    SCOPED_TRACE(g);
    const Rgb fond{g, g, g};
    const Rgb texte{g, g, g};
    const Rgb lisible = couleur_lisible(texte, fond);
    ASSERT_GE(rapport_contraste(lisible, fond), k_contraste_aa);
    const int pas = lisible.rouge > g ? -1 : 1;
    const Rgb moins{lisible.rouge + pas, lisible.vert + pas, lisible.bleu + pas};
    EXPECT_LT(rapport_contraste(moins, fond), k_contraste_aa) << texte_couleur_html(lisible);
  }
}

}  // namespace
}  // namespace galerion
