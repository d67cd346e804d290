// SPDX-License-Identifier: GPL-3.0-or-later
// The resampler on its own: weights, position of the output samples, flat and linear
// pictures, the channels of a row kept apart, and the light tables around it.
#include "tools/cresizer/lanczos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "tools/cresizer/lumiere_lineaire.h"
#include "tools/cresizer/redimensionnement.h"

namespace cresizer {
namespace {

struct CasNoyau {
  int source;
  int sortie;
  double echelle;
};

TEST(Lanczos, PoidsNormalisesEtFenetreDansLaSource) {
  const CasNoyau cas[] = {
      {1368, 640, 1368.0 / 640},
      {640, 160, 4.0},
      {7, 3, 7.0 / 3},
      {1, 1, 1.0},
      {2, 1, 2.0},
      {5, 5, 1.0},
      {3, 6, 0.5},
      {100, 100, 1.0},
      {20000, 640, 31.25},
      {126, 9, 125.125 / 9},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.source << " -> " << c.sortie);
    const Noyau n = noyau_lanczos3(c.source, c.sortie, c.echelle);
    ASSERT_EQ(n.premier.size(), static_cast<std::size_t>(c.sortie));
    ASSERT_LE(n.taille, c.source);
    for (int i = 0; i < c.sortie; ++i) {
      EXPECT_GE(n.premier[i], 0);
      EXPECT_LE(n.premier[i] + n.taille, c.source);
      const std::int16_t* w = n.poids.data() + static_cast<std::size_t>(i) * n.taille;
      // Exactly 1 in fixed point, so that a flat area stays flat.
      EXPECT_EQ(std::accumulate(w, w + n.taille, 0), 1 << k_bits_poids);
    }
  }
}

ImageLineaire image_de(int l, int h, int canaux, auto valeur) {
  ImageLineaire img(l, h, canaux);
  for (int y = 0; y < h; ++y) {
    for (int c = 0; c < canaux; ++c) {
      for (int x = 0; x < l; ++x) img.ligne(y, c)[x] = static_cast<std::int16_t>(valeur(x, y, c));
    }
  }
  return img;
}

TEST(Lanczos, UnAplatResteUnAplat) {
  const ImageLineaire source = image_de(301, 199, 1, [](int, int, int) { return 9173; });
  ImageLineaire sortie(64, 43, 1);
  redimensionner(source, sortie, 301.0 / 64, 199.0 / 43);
  for (auto v : sortie.echantillons) ASSERT_EQ(v, 9173);
}

// A linear ramp is reproduced exactly inside the picture, which pins the position of every
// output sample: half a pixel off and the values would all be shifted by 2 steps.
TEST(Lanczos, RampeReproduiteAuCentreDesPixels) {
  const ImageLineaire source = image_de(256, 8, 1, [](int x, int, int) { return 64 * x; });
  ImageLineaire sortie(64, 2, 1);
  redimensionner(source, sortie, 4.0, 4.0);
  for (int x = 4; x < 60; ++x) {
    // Output pixel x covers source pixels 4x .. 4x+3, whose mean is 4x + 1.5.
    EXPECT_NEAR(sortie.ligne(0)[x], 64 * (4 * x + 1.5), 1.0) << "x = " << x;
  }
}

TEST(Lanczos, MemeTailleRecopieALIdentique) {
  const ImageLineaire source =
      image_de(33, 17, 3, [](int x, int y, int c) { return (x * 7 + y * 13 + c) % 16384; });
  ImageLineaire sortie(33, 17, 3);
  redimensionner(source, sortie, 1.0, 1.0);
  EXPECT_EQ(sortie.echantillons, source.echantillons);
}

// Each row holds its three channels one after the other: each is filtered on its own, and
// none reads its neighbour's samples at its edges. Red holds a vertical edge at x = 40,
// green is flat, blue a ramp; after a reduction by 4 (widths not multiples of the filter's
// lanes) each must be just that.
TEST(Lanczos, LesCanauxDUneRangeeRestentSepares) {
  const ImageLineaire source = image_de(162, 12, 3, [](int x, int, int c) {
    return c == 0 ? (x < 40 ? 0 : 12000) : c == 1 ? 5000 : 64 * x;
  });
  ImageLineaire sortie(40, 3, 3);
  redimensionner(source, sortie, 162.0 / 40, 4.0);
  for (int y = 0; y < 3; ++y) {
    SCOPED_TRACE(y);
    EXPECT_LT(sortie.ligne(y, 0)[8], 300);
    EXPECT_GT(sortie.ligne(y, 0)[11], 11700);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(sortie.ligne(y, 1)[x], 5000) << x;
    for (int x = 3; x < 37; ++x) {
      EXPECT_NEAR(sortie.ligne(y, 2)[x], 64 * ((x + 0.5) * 162.0 / 40 - 0.5), 2.0) << x;
    }
  }
}

// The light tables: every 8-bit sample comes back as itself, white is the top of the light,
// and the middle grey of the light is sRGB 188, not 128.
TEST(LumiereLineaire, AllerRetourExactEtMilieuDeLaLumiere) {
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(vers_srgb(vers_lumiere(static_cast<std::uint8_t>(v))), v);
  }
  EXPECT_EQ(vers_lumiere(0), 0);
  EXPECT_EQ(vers_lumiere(255), k_lumiere_max);
  EXPECT_EQ(vers_srgb(k_lumiere_max / 2), 188);
  EXPECT_EQ(vers_srgb(-100), 0);
  EXPECT_EQ(vers_srgb(40000), 255);
  // Monotonic all along.
  for (int l = 1; l <= k_lumiere_max; ++l) ASSERT_LE(vers_srgb(l - 1), vers_srgb(l)) << l;
}

struct CasDimensions {
  int l, h, demandee;
  Dimensions attendue;
};

TEST(Dimensions, LargeurExacteHauteurArrondieJamaisAgrandie) {
  const CasDimensions cas[] = {
      {1000, 667, 640, {640, 427}},  // 426.88
      {641, 481, 640, {640, 480}},   // 480.25
      {3, 2, 2, {2, 1}},             // 1.33
      {4, 2, 3, {3, 2}},             // 1.5 rounds up
      {5000, 1, 640, {640, 1}},      // 0.128, at least 1
      {20000, 50, 640, {640, 2}},    // 1.6
      {300, 200, 640, {300, 200}},   // never enlarged
      {640, 480, 640, {640, 480}},
      {1, 5000, 120, {1, 5000}},
      {65500, 65500, 65499, {65499, 65499}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.l << "x" << c.h << " -> " << c.demandee);
    EXPECT_EQ(dimensions_sortie(c.l, c.h, c.demandee), c.attendue);
  }
}

}  // namespace
}  // namespace cresizer
