// SPDX-License-Identifier: GPL-3.0-or-later
// What every page says of itself: a <title> that carries the album's title (escaped, or
// "Album photo" when there is none), and metadata naming Galerion as the generator with no
// placeholder author.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "generator/cadres_choix.h"
#include "generator/pages_adaptatives.h"
#include "generator/pages_cadres.h"
#include "generator/pages_miniatures.h"
#include "generator/pages_photos.h"
#include "montage_realisation.h"

namespace galerion {
namespace {

// Checks every kind of generated page against two album titles, one that needs escaping and one
// that is empty. It also checks a full run made with Montage for the entry pages. Each page
// builder is wrapped in a lambda taking the same RunContext, so one loop reads every page's
// <title> with titre_de and its metadata with verifier_metadonnees. Both count patterns with
// compter, and the metadata check lowercases the page with en_minuscules_ascii so forbidden names
// are found in any ASCII case.
std::string en_minuscules_ascii(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The text between <title> and </title>, which must be there once.
std::string titre_de(const std::string& page) {
  const std::size_t debut = page.find("<title>");
  const std::size_t fin = page.find("</title>");
  EXPECT_EQ(compter(page, "<title>"), 1u) << page;
  EXPECT_EQ(compter(page, "</title>"), 1u) << page;
  // A missing or misplaced tag returns "?", which fails the caller's comparison. substr is then
  // never reached with positions from an absent tag.
  if (debut == std::string::npos || fin == std::string::npos || fin < debut) return "?";
  // 7 is the length of "<title>", so the text starts right after the opening tag.
  return page.substr(debut + 7, fin - debut - 7);
}

void verifier_metadonnees(const std::string& page) {
  const std::string bas = en_minuscules_ascii(page);
  // The exact generator tag must appear once as written. The lowercase count then makes sure no
  // second generator tag hides in another case.
  EXPECT_EQ(compter(page, "<meta name=\"generator\" content=\"Galerion\">"), 1u) << page;
  EXPECT_EQ(compter(bas, "name=\"generator\""), 1u) << page;
  for (const char* motif :
       {"album.auteur", "name=\"author\"", "dc.creator", "creasol", "vlm", "progid"}) {
    EXPECT_EQ(bas.find(motif), std::string::npos) << motif;
  }
}

RunContext contexte(const std::string& titre) {
  RunContext c;
  c.rep_web = "/site/";
  c.rep_jpeg = "/site/jpeg/";
  c.titre = titre;
  c.photos = {"aube.jpg", "ville.jpg"};
  return c;
}

std::vector<VuePhoto> vues() {
  // The first view has the caption "Aube" and the second none, with the picture sizes the adaptive
  // pages are given.
  return {{{"Aube", "", ""}, PictureSize{1600, 1067}}, {{"", "", ""}, PictureSize{800, 600}}};
}

TEST(TitresDesPages, ChaquePageNommeLAlbumEtGalerion) {
  struct Cas {
    const char* nom;
    std::function<std::string(const RunContext&)> page;
    std::string avant;  // what the title says before the album's title, if anything
  } cas[] = {
      {"page00.html", [](const RunContext& c) { return page_debut(c).texte; }, ""},
      {"page01.html", [](const RunContext& c) { return pages_miniatures(c).at(0).texte; },
       "page01 – "},
      {"frame1.html", [](const RunContext& c) { return page_bandeau(c, bandeau_son(c)).texte; },
       ""},
      {"frame1.html avec son",
       [](const RunContext& c) {
         // The context is copied so that the sound setting does not reach the other cases, which
         // share c.
         RunContext s = c;
         s.reglages.Option3 = k_son_mp3;
         return page_bandeau(s, bandeau_son(s)).texte;
       },
       ""},
      {"framec00.html", [](const RunContext& c) { return n_framec(c).at(0).texte; }, "choix – "},
      {"framec00.html unique", [](const RunContext& c) { return g_framec(c).texte; }, "choix – "},
      {"framep.html", [](const RunContext& c) { return g_framep(c, "AUBE.html").texte; },
       "Page photo – "},
      {"jpeg/AUBE.html", [](const RunContext& c) { return page_photo(c, 0, {}).texte; },
       "AUBE.JPG – "},
      {"tour.html", [](const RunContext& c) { return page_tour(c).texte; }, "tour – "},
      {"diaporama.php", [](const RunContext& c) { return page_diaporama_php(c).texte; },
       "Diaporama – "},
      {"album.html", [](const RunContext& c) { return page_album_adaptatif(c, vues()).texte; }, ""},
      {"adaptatif/AUBE.html",
       [](const RunContext& c) { return page_vue_adaptative(c, 0, vues()).texte; }, "Aube – "},
  };
  const struct {
    const char* titre;
    const char* dans_la_page;
  } albums[] = {
      {"Été & <amis> \"2024\"", "Été &amp; &lt;amis&gt; &quot;2024&quot;"},
      {"", "Album photo"},
  };
  for (const auto& album : albums) {
    for (const auto& k : cas) {
      SCOPED_TRACE(std::string(k.nom) + ", album « " + album.titre + " »");
      const std::string page = k.page(contexte(album.titre));
      // The expected title is the page's prefix followed by the escaped album title, or by "Album
      // photo" when it is empty.
      EXPECT_EQ(titre_de(page), k.avant + album.dans_la_page);
      verifier_metadonnees(page);
    }
  }
}

// index.html and diaporama.html, once copied as they were from the program folder, are
// written with the album's title like every other page.
TEST(TitresDesPages, PagesDEntreeDesCadresEtDuDiaporama) {
  Montage m;
  m.reglages.Option1 = k_format_les_deux;
  m.reglages.diaporama = true;
  // The title has blanks around it, and the expected titles show it trimmed before it is escaped.
  m.reglages.Titre_album = "  Été à <Sète> & ailleurs ";
  // This runs a whole generation; a failed run stops the test and prints its message.
  const Bilan bilan = m.lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  const struct {
    const char* fichier;
    const char* titre;
  } cas[] = {
      {"index.html", "Été à &lt;Sète&gt; &amp; ailleurs"},
      {"diaporama.html", "Diaporama – Été à &lt;Sète&gt; &amp; ailleurs"},
      {"page00.html", "Été à &lt;Sète&gt; &amp; ailleurs"},
      {"frame1.html", "Été à &lt;Sète&gt; &amp; ailleurs"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.fichier);
    const std::string page = lire_fichier(m.web / k.fichier);
    EXPECT_EQ(titre_de(page), k.titre);
    verifier_metadonnees(page);
    EXPECT_EQ(page.find("<Sète>"), std::string::npos) << page;  // nor in the heading
    // Every page must end on "</html>" followed by CR LF.
    EXPECT_TRUE(page.ends_with("</html>\r\n")) << page;
  }
}

}  // namespace
}  // namespace galerion
