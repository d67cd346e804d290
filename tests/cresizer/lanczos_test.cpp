// The resampler on its own: weights, position of the output samples, flat and linear
// pictures, and the chroma alignment that the planes rely on.
#include "tools/cresizer/lanczos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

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

Plan plan_de(int l, int h, auto valeur) {
  Plan p(l, h, 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < l; ++x) p.ligne(y)[x] = static_cast<std::uint8_t>(valeur(x, y));
  }
  return p;
}

TEST(Lanczos, UnAplatResteUnAplat) {
  const Plan source = plan_de(301, 199, [](int, int) { return 173; });
  Plan sortie(64, 43, 1);
  redimensionner(source, sortie, 301.0 / 64, 199.0 / 43);
  for (auto v : sortie.octets) ASSERT_EQ(v, 173);
}

// A linear ramp is reproduced exactly inside the picture, which pins the position of every
// output sample: half a pixel off and the values would all be shifted by 2.
TEST(Lanczos, RampeReproduiteAuCentreDesPixels) {
  const Plan source = plan_de(256, 8, [](int x, int) { return x; });
  Plan sortie(64, 2, 1);
  redimensionner(source, sortie, 4.0, 4.0);
  for (int x = 4; x < 60; ++x) {
    // Output pixel x covers source pixels 4x .. 4x+3, whose mean is 4x + 1.5.
    EXPECT_NEAR(sortie.ligne(0)[x], 4 * x + 1.5, 0.51) << "x = " << x;
  }
}

TEST(Lanczos, MemeTailleRecopieALIdentique) {
  const Plan source = plan_de(33, 17, [](int x, int y) { return (x * 7 + y * 13) % 256; });
  Plan sortie(33, 17, 1);
  redimensionner(source, sortie, 1.0, 1.0);
  EXPECT_EQ(sortie.octets, source.octets);
}

// A 4:2:0 picture reduced to 4:2:0: the chroma plane must land where the luma does. The
// picture is a vertical edge at luma x = 40 drawn in both planes; after a reduction by 4
// (not a power of two of the chroma grid) the edge must still be at the same place.
TEST(Lanczos, ChromaAligneeSurLaLuma) {
  Image img;
  img.modele = Modele::ycbcr;
  img.largeur = 160;
  img.hauteur = 8;
  img.etendue_x = 160;
  img.etendue_y = 8;
  img.plans.push_back(plan_de(160, 8, [](int x, int) { return x < 40 ? 0 : 200; }));
  img.plans.push_back(plan_de(80, 4, [](int x, int) { return x < 20 ? 0 : 200; }));
  img.plans.push_back(plan_de(80, 4, [](int, int) { return 128; }));
  img.facteur_x = {1, 2, 2};
  img.facteur_y = {1, 2, 2};
  const Image r = reduire(img, 40, 2);
  ASSERT_EQ(r.plans[1].largeur, 20);
  // Luma edge now at x = 10, chroma edge at 5: the samples on each side of it.
  EXPECT_LT(r.plans[0].ligne(0)[9], 30);
  EXPECT_GT(r.plans[0].ligne(0)[10], 170);
  EXPECT_LT(r.plans[1].ligne(0)[4], 30);
  EXPECT_GT(r.plans[1].ligne(0)[5], 170);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(r.plans[2].ligne(0)[x], 128);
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
