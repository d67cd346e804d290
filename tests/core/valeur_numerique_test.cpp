// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers typed in the settings: the leading number is read with a dot, whatever the locale
// the window runs under (Qt sets the user's, where a decimal comma is the rule).
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "commun/texte.h"

namespace galerion {
namespace {

void lire_le_tableau() {
  const struct {
    const char* texte;
    double valeur;
  } cas[] = {{" 4.5", 4.5}, {"+3", 3},    {"-2.5 s", -2.5}, {".5", 0.5},
             {"7.", 7},     {"12,5", 12}, {"1e3", 1},       {"abc", 0},
             {"", 0},       {"-", 0},     {"\t60", 60},     {"+.25", 0.25}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_DOUBLE_EQ(valeur_numerique(c.texte), c.valeur);
  }
}

TEST(ValeurNumerique, LeNombreDuDebutAvecUnPoint) { lire_le_tableau(); }

TEST(ValeurNumerique, LePointMemeSousUneLangueAVirgule) {
  const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
  bool trouvee = false;
  for (const char* langue : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
    if (std::setlocale(LC_NUMERIC, langue) != nullptr) {
      trouvee = true;
      break;
    }
  }
  if (!trouvee) GTEST_SKIP() << "aucune langue à virgule décimale sur cette machine";
  lire_le_tableau();
  std::setlocale(LC_NUMERIC, avant.c_str());
}

}  // namespace
}  // namespace galerion
