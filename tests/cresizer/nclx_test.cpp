// SPDX-License-Identifier: GPL-3.0-or-later
// HEIF colours given by code points (an 'nclx' box) instead of a profile: what the resizer
// does for each, with the real colour engine. The expected light comes from the published
// RGB-to-RGB matrices and curves, not from the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/cresizer/espace_nclx.h"
#include "tools/cresizer/lumiere_lineaire.h"
#include "tools/cresizer/profil_couleur.h"
#include "tools/cresizer/source_jpeg.h"

namespace cresizer {
namespace {

double srgb_lineaire(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

using Matrice = double[3][3];
const Matrice k_identite = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Linear light of these primaries (D65) to linear sRGB.
const Matrice k_p3 = {{1.2249, -0.2247, 0}, {-0.0420, 1.0419, 0}, {-0.0197, -0.0786, 1.0979}};
const Matrice k_2020 = {
    {1.6605, -0.5876, -0.0728}, {-0.1246, 1.1329, -0.0083}, {-0.0182, -0.1006, 1.1187}};

TEST(Nclx, CodesEtCeQueFaitLeRedimensionneur) {
  enum Chemin { tables, moteur };
  const struct {
    int primaires, transfert;
    Chemin chemin;
    const Matrice* matrice;  // for the engine's rows
    double (*courbe)(double);
    const char* avertissement;  // a part of it
  } cas[] = {
      {1, 13, tables, nullptr, nullptr, ""},
      {2, 2, tables, nullptr, nullptr, ""},
      {1, 1, tables, nullptr, nullptr, ""},
      {1, 6, tables, nullptr, nullptr, ""},
      {1, 14, tables, nullptr, nullptr, ""},
      {2, 15, tables, nullptr, nullptr, ""},
      {3, 13, tables, nullptr, nullptr, ""},  // reserved: read as sRGB
      {1, 16, tables, nullptr, nullptr, "HDR (courbe PQ)"},
      {12, 13, moteur, &k_p3, srgb_lineaire, ""},
      {12, 1, moteur, &k_p3, srgb_lineaire, ""},
      {9, 14, moteur, &k_2020, srgb_lineaire, ""},
      {9, 18, moteur, &k_2020, srgb_lineaire, "HDR (courbe HLG)"},
      {1, 4, moteur, &k_identite, [](double v) { return std::pow(v, 2.2); }, ""},
      {1, 5, moteur, &k_identite, [](double v) { return std::pow(v, 2.8); }, ""},
      {2, 8, moteur, &k_identite, [](double v) { return v; }, ""},
  };
  // Two colours (the second outside sRGB from BT.2020, clipped) and white.
  Plan rgb(3, 1, 3);
  rgb.octets = {200, 100, 50, 90, 160, 120, 255, 255, 255};
  for (const auto& c : cas) {
    SCOPED_TRACE("primaires " + std::to_string(c.primaires) + ", transfert " +
                 std::to_string(c.transfert));
    const ProfilIcc profil = profil_nclx(c.primaires, c.transfert);
    std::string avertissement;
    const auto source = en_lumiere(rgb, profil, false, avertissement);
    EXPECT_NE(avertissement.find(c.avertissement), std::string::npos) << avertissement;
    if (c.avertissement[0] == '\0') {
      EXPECT_EQ(avertissement, "");
    }
    EXPECT_EQ(dynamic_cast<const SourceSrgb*>(source.get()) != nullptr, c.chemin == tables);
    std::vector<std::int16_t> ligne(9);
    source->remplir(0, ligne.data());
    for (int x = 0; x < 3; ++x) {
      double entree[3];
      for (int k = 0; k < 3; ++k) entree[k] = rgb.octets[static_cast<std::size_t>(x * 3 + k)];
      for (int k = 0; k < 3; ++k) {
        const int obtenu = ligne[static_cast<std::size_t>(k * 3 + x)];
        if (c.chemin == tables) {
          EXPECT_EQ(obtenu, vers_lumiere(static_cast<std::uint8_t>(entree[k])));
          continue;
        }
        double attendu = 0;
        for (int j = 0; j < 3; ++j) attendu += (*c.matrice)[k][j] * c.courbe(entree[j] / 255);
        EXPECT_NEAR(obtenu / double{k_lumiere_max}, std::clamp(attendu, 0.0, 1.0), 0.004)
            << "x " << x << " canal " << k;
      }
    }
  }
}

// Cinema P3 has its own white: white stays white, and its colours are not those of Display P3.
TEST(Nclx, BlancPropreDuP3DeCinema) {
  Plan rgb(2, 1, 3);
  rgb.octets = {255, 255, 255, 200, 100, 50};
  std::vector<std::int16_t> cinema(6), ecran(6);
  std::string avertissement;
  en_lumiere(rgb, profil_nclx(11, 13), false, avertissement)->remplir(0, cinema.data());
  en_lumiere(rgb, profil_nclx(12, 13), false, avertissement)->remplir(0, ecran.data());
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(cinema[static_cast<std::size_t>(k * 2)], k_lumiere_max, k_lumiere_max / 200);
  }
  int ecart = 0;
  for (int k = 0; k < 3; ++k) {
    ecart = std::max(ecart, std::abs(cinema[static_cast<std::size_t>(k * 2 + 1)] -
                                     ecran[static_cast<std::size_t>(k * 2 + 1)]));
  }
  EXPECT_GT(ecart, k_lumiere_max / 100);
}

}  // namespace
}  // namespace cresizer
