// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/selection_diaporama.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace galerion {
namespace {

// Which photos the slideshow takes and what it says of those it leaves; the lists it gives
// the site are checked whole in generation_run_test.cpp.
TEST(SelectionDiaporama, NiVideoNiNomAvecCaractereDeControle) {
  RunContext c;
  c.photos = {"a.jpg", "clip.mov", "ligne\ncoupée.jpg", "tab\tulation.jpg", "50%.jpg"};
  c.noms = {"A.JPG", "CLIP.JPG", "LIGNE\nCOUPÉE.JPG", "TAB\tULATION.JPG", "50%.JPG"};
  c.videos = {false, true, false, false, false};
  const auto avertissement = [](const std::string& nom) {
    return "Attention : le nom de « " + nom +
           " » contient un caractère de contrôle : la photo n'est pas dans le diaporama.";
  };
  for (const bool diaporama : {true, false}) {
    SCOPED_TRACE(diaporama ? "avec diaporama" : "sans diaporama");
    c.reglages.diaporama = diaporama;
    const SelectionDiaporama s = selection_diaporama(c);
    EXPECT_EQ(s.photos, (std::vector<std::size_t>{0, 4}));
    const std::vector<std::string> attendus =
        diaporama ? std::vector<std::string>{avertissement("ligne\ncoupée.jpg"),
                                             avertissement("tab\tulation.jpg")}
                  : std::vector<std::string>{};
    EXPECT_EQ(s.avertissements, attendus);
    EXPECT_EQ(liste_diaporama(c, s.photos), (std::vector<std::string>{"A.JPG", "50%25.JPG"}));
  }
}

}  // namespace
}  // namespace galerion
