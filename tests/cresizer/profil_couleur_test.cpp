// SPDX-License-Identifier: GPL-3.0-or-later
// The rules around the colour engine, with a fake engine: which photos go through it, what
// a profile that cannot be used leaves, and how its rows reach the resampler.
#include "tools/cresizer/profil_couleur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/cresizer/lumiere_lineaire.h"

namespace cresizer {
namespace {

// Weighted so one count tells which analyser ran and how often: 1 means the profile bytes were
// analysed once, 100 means a described space was analysed once, 0 means the engine was never
// asked; each case resets it before calling en_lumiere.
int g_appels = 0;  // +1 per profile analysed, +100 per described space
// The outcome both fake analysers report, set by each case before the call.
AnalyseProfil::Issue g_issue = AnalyseProfil::Issue::srgb;

// Swaps red and blue, at full 16-bit scale.
class ConversionInversee : public ConversionCouleur {
 public:
  // Reads n packed 8-bit RGB triplets and writes 16-bit triplets with red and blue swapped; the
  // factor 257 maps 0..255 onto 0..65535 exactly, since 255 × 257 = 65535.
  void convertir(const std::uint8_t* e, std::uint16_t* s, int n) const override {
    for (int i = 0; i < n; ++i, e += 3, s += 3) {
      s[0] = static_cast<std::uint16_t>(e[2] * 257);
      s[1] = static_cast<std::uint16_t>(e[1] * 257);
      s[2] = static_cast<std::uint16_t>(e[0] * 257);
    }
  }
  int canaux_sortie() const override { return 3; }
};

// Only a_convertir gets a conversion and only inutilisable gets a reason; the test then expects
// that reason in the warning, followed by "; couleurs prises comme sRGB".
AnalyseProfil analyse_factice() {
  AnalyseProfil a;
  a.issue = g_issue;
  if (g_issue == AnalyseProfil::Issue::a_convertir) {
    a.conversion = std::make_unique<ConversionInversee>();
  }
  if (g_issue == AnalyseProfil::Issue::inutilisable) a.raison = "raison du moteur";
  return a;
}

// Ignores the profile bytes and other arguments; only the call is counted.
AnalyseProfil analyseur_factice(std::span<const std::uint8_t>, int, bool) {
  ++g_appels;
  return analyse_factice();
}

// Counts 100 per call, so a described space never shows up as a profile analysis.
AnalyseProfil analyseur_espace_factice(const EspaceRgb&, int) {
  g_appels += 100;
  return analyse_factice();
}

TEST(ProfilCouleur, QuellesPhotosPassentParLeMoteur) {
  Plan rgb(5, 2, 3);
  // 37 is odd, so i × 37 mod 256 differs for each of the 30 bytes, and any channel swap or
  // misplaced sample changes the row read back.
  for (std::size_t i = 0; i < rgb.octets.size(); ++i) {
    rgb.octets[i] = static_cast<std::uint8_t>(i * 37 % 256);
  }
  ProfilIcc present{ProfilIcc::Etat::present, {1, 2, 3}, "", {}};
  ProfilIcc endommage{ProfilIcc::Etat::endommage, {}, "morceau du profil manquant", {}};
  ProfilIcc decrit{ProfilIcc::Etat::decrit, {}, "", {}};
  ProfilIcc decrit_hdr{ProfilIcc::Etat::decrit, {}, "photo HDR", {}};
  // No profile but a note: the note must pass through to the warning without the engine being
  // asked, hence 0 calls and no swap.
  ProfilIcc sans_profil_hdr{ProfilIcc::Etat::absent, {}, "photo HDR", {}};
  const struct {
    const char* nom;
    ProfilIcc profil;
    AnalyseProfil::Issue issue;
    int appels;
    const char* avertissement;
    bool inverse;  // red and blue swapped by the fake engine
  } cas[] = {
      {"sans profil", {}, AnalyseProfil::Issue::a_convertir, 0, "", false},
      {"profil sRGB", present, AnalyseProfil::Issue::srgb, 1, "", false},
      {"profil à convertir", present, AnalyseProfil::Issue::a_convertir, 1, "", true},
      {"profil que le moteur refuse", present, AnalyseProfil::Issue::inutilisable, 1,
       "raison du moteur ; couleurs prises comme sRGB", false},
      {"profil endommagé dans le fichier", endommage, AnalyseProfil::Issue::a_convertir, 0,
       "morceau du profil manquant ; couleurs prises comme sRGB", false},
      {"couleurs décrites à convertir", decrit, AnalyseProfil::Issue::a_convertir, 100, "", true},
      {"couleurs décrites HDR", decrit_hdr, AnalyseProfil::Issue::a_convertir, 100, "photo HDR",
       true},
      {"couleurs décrites que le moteur refuse", decrit_hdr, AnalyseProfil::Issue::inutilisable,
       100, "photo HDR ; raison du moteur ; couleurs prises comme sRGB", false},
      {"couleurs sRGB décrites HDR", sans_profil_hdr, AnalyseProfil::Issue::a_convertir, 0,
       "photo HDR", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    g_appels = 0;
    g_issue = c.issue;
    std::string avertissement;
    const auto source = en_lumiere(rgb, c.profil, false, avertissement, analyseur_factice,
                                   analyseur_espace_factice);
    EXPECT_EQ(g_appels, c.appels);
    EXPECT_EQ(avertissement, c.avertissement);
    ASSERT_EQ(source->canaux(), 3);
    // 5 pixels × 3 channels, one row of the plane.
    std::vector<std::int16_t> ligne(15);
    for (int y = 0; y < 2; ++y) {
      source->remplir(y, ligne.data());
      for (int x = 0; x < 5; ++x) {
        for (int k = 0; k < 3; ++k) {
          // With the swap, output channel k comes from source channel 2 − k.
          const std::uint8_t v = rgb.ligne(y)[x * 3 + (c.inverse ? 2 - k : k)];
          // The engine's 16 bits brought to the light's 14; the tables otherwise.
          const int attendu =
              c.inverse ? (v * 257 * k_lumiere_max + 32767) / 65535 : vers_lumiere(v);
          // Each channel's row, then the next channel's: the layout the resampler reads.
          EXPECT_EQ(ligne[static_cast<std::size_t>(k * 5 + x)], attendu)
              << "x " << x << " canal " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace cresizer
