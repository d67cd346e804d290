// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/saisie_nombres.h"

#include <gtest/gtest.h>

namespace galerion {
namespace {

// Tests the number fields. saisie_text5_possible and saisie_text6_possible say whether a typed
// text could still become a valid value. corriger_text5 and corriger_text6 bring a text into range
// and give a message when they change it, and duree_diaporama yields a number even from texts the
// window refuses. text5 takes whole numbers and keeps them between 4 and 32. text6 also takes one
// dot or comma with up to two decimals and keeps values between 2 and 60.
TEST(SaisieNombres, SeulCeQuiPeutDevenirUnNombreEstAccepte) {
  const struct {
    const char* texte;
    bool text5;
    bool text6;
  } cas[] = {
      {"", true, true},        {"4", true, true},      {"32", true, true},
      {"100", true, true},     {"1000", false, false}, {"2x9z", false, false},
      {"x", false, false},     {"-3", false, false},   {" 4", false, false},
      {"2.5", false, true},    {"2,5", false, true},   {"2.", false, true},
      {".5", false, true},     {"2.55", false, true},  {"2.555", false, false},
      {"2.5.1", false, false}, {"2,5,", false, false}, {"4e2", false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(saisie_text5_possible(c.texte), c.text5);
    EXPECT_EQ(saisie_text6_possible(c.texte), c.text6);
  }
}

// tape is the typed text, texte the corrected text expected, and message whether a message must
// explain the change.
struct CasCorrection {
  const char* tape;
  const char* texte;
  bool message;
};

TEST(SaisieNombres, Text5CorrigeDe4A32EtLeDit) {
  const CasCorrection cas[] = {
      {"4", "4", false}, {"32", "32", false}, {"12", "12", false}, {"07", "7", false},
      {"3", "4", true},  {"33", "32", true},  {"100", "32", true}, {"0", "4", true},
      {"", "4", true},   {"2x9z", "4", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    const Correction r = corriger_text5(c.tape);
    EXPECT_EQ(r.texte, c.texte);
    EXPECT_EQ(!r.message.empty(), c.message) << r.message;
    // For a non-empty typed text the message quotes it and names the new value: "33" must yield a
    // message holding "« 33 »" and "devient 32".
    if (c.message && *c.tape != '\0') {
      EXPECT_NE(r.message.find(std::string("« ") + c.tape + " »"), std::string::npos);
      EXPECT_NE(r.message.find(std::string("devient ") + c.texte), std::string::npos);
    }
    // Once corrected, the text stands.
    EXPECT_EQ(corriger_text5(r.texte).texte, r.texte);
    EXPECT_TRUE(corriger_text5(r.texte).message.empty());
  }
}

TEST(SaisieNombres, Text6CorrigeDe2A60AvecUnPointEtLeDit) {
  const CasCorrection cas[] = {
      {"4", "4", false},         {"2", "2", false},     {"60", "60", false},
      {"2.5", "2.5", false},     {"2,5", "2.5", false}, {"2.50", "2.5", false},
      {"12.25", "12.25", false}, {"2.", "2", false},    {"1", "2", true},
      {"1.99", "2", true},       {"75", "60", true},    {"60.5", "60", true},
      {"", "2", true},           {"0", "2", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    const Correction r = corriger_text6(c.tape);
    EXPECT_EQ(r.texte, c.texte);
    EXPECT_EQ(!r.message.empty(), c.message) << r.message;
    // duree_diaporama gives the same text as the correction for every row. For example, "2,5"
    // becomes "2.5", "2.50" becomes "2.5" and "1.99" becomes "2".
    EXPECT_EQ(duree_diaporama(c.tape), c.texte);
    EXPECT_EQ(corriger_text6(r.texte).texte, r.texte);
    EXPECT_TRUE(corriger_text6(r.texte).message.empty());
  }
}

TEST(SaisieNombres, LeDiaporamaRecoitUnNombreQuoiQueContienneLeTexte) {
  // Texts the window never lets through, but an older settings file or a caller could.
  for (const char* t : {"2x9z", "abc", " 30", "-5", "7s", "1e3"}) {
    SCOPED_TRACE(t);
    const std::string d = duree_diaporama(t);
    ASSERT_FALSE(d.empty());
    // Only digits and dots may remain, and the text is never empty: " 30" gives "30" and "7s"
    // gives "7".
    EXPECT_TRUE(d.find_first_not_of("0123456789.") == std::string::npos) << d;
  }
  EXPECT_EQ(duree_diaporama(" 30"), "30");
  EXPECT_EQ(duree_diaporama("7s"), "7");
}

}  // namespace
}  // namespace galerion
