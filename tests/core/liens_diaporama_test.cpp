// SPDX-License-Identifier: GPL-3.0-or-later
// When the slideshow is made, the start page and the title banner lead to it; otherwise no
// page links to a slideshow that is not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "generator/pages_cadres.h"
#include "generator/pages_miniatures.h"
#include "montage_realisation.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

TEST(LiensDiaporama, PageDeDebutEtBandeau) {
  struct Cas {
    const char* nom;
    const char* fichier;
    int format;
    bool diaporama;
    std::size_t liens;
    const char* lien;  // the whole link, when there is one
  } cas[] = {
      {"sans cadre, diaporama", "page00.html", k_format_sans_cadre, true, 1,
       "<a href=\"diaporama.html\">Voir le diaporama</a>"},
      {"sans cadre, sans diaporama", "page00.html", k_format_sans_cadre, false, 0, ""},
      // The slideshow is a frameset of its own: it takes the whole window.
      {"cadres, diaporama", "frame1.html", k_format_cadres, true, 1,
       "<a href=\"diaporama.html\" target=\"_top\">Voir le diaporama</a>"},
      {"cadres, sans diaporama", "frame1.html", k_format_cadres, false, 0, ""},
      {"les deux : page de début", "page00.html", k_format_les_deux, true, 1,
       "<a href=\"diaporama.html\">Voir le diaporama</a>"},
      {"les deux : bandeau", "frame1.html", k_format_les_deux, true, 1,
       "<a href=\"diaporama.html\" target=\"_top\">Voir le diaporama</a>"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Montage m;
    m.reglages.Option1 = k.format;
    m.reglages.diaporama = k.diaporama;
    const Bilan bilan = m.lancer();
    ASSERT_TRUE(bilan.reussi) << bilan.message;
    const std::string page = lire_fichier(m.web / k.fichier);
    EXPECT_EQ(compter(page, "href=\"diaporama.html\""), k.liens) << page;
    EXPECT_EQ(fs::exists(m.web / "diaporama.html"), k.diaporama);
    if (k.liens != 0) {
      EXPECT_NE(page.find(k.lien), std::string::npos) << page;
    }
  }
}

}  // namespace
}  // namespace galerion
