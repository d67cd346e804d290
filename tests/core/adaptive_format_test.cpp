// SPDX-License-Identifier: GPL-3.0-or-later
// The adaptive format in the core: which formats a choice means, the names in addresses, the
// size of the copies, what its pages say, and what a run writes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "commun/texte.h"
#include "generator/formats_pages.h"
#include "generator/generation_run.h"
#include "generator/pages_adaptatives.h"
#include "generator/pages_cadres.h"
#include "generator/site_adaptatif.h"
#include "montage_realisation.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Each row gives a comma list and the format predicates it must set. "adaptatif" alone turns the
// classic formats off, while naming a classic format beside it keeps them. An empty list, an empty
// item from a leading or trailing comma, wrong case, another separator or an unknown word is
// refused.
TEST(FormatsDePages, ListeDeLaLigneDeCommande) {
  struct Cas {
    const char* liste;
    bool valide;
    bool cadres, sans_cadre, adaptatif, classiques;
  } cas[] = {
      {"cadres", true, true, false, false, true},
      {"sans-cadre", true, false, true, false, true},
      {"les-deux", true, true, true, false, true},
      {"cadres,sans-cadre", true, true, true, false, true},
      {"adaptatif", true, false, false, true, false},
      {"cadres,adaptatif", true, true, false, true, true},
      {"adaptatif,sans-cadre", true, false, true, true, true},
      {"les-deux,adaptatif", true, true, true, true, true},
      {"", false, false, false, false, false},
      {"adaptatif,", false, false, false, false, false},
      {",cadres", false, false, false, false, false},
      {"Cadres", false, false, false, false, false},
      {"cadres;adaptatif", false, false, false, false, false},
      {"tout", false, false, false, false, false},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.liste);
    AlbumSettings r;
    // A refused list must leave Option1 as it was set here and adaptatif false.
    r.Option1 = k_format_sans_cadre;  // to see that a refused list leaves the record alone
    ASSERT_EQ(choisir_formats(k.liste, r), k.valide);
    if (!k.valide) {
      EXPECT_EQ(r.Option1, k_format_sans_cadre);
      EXPECT_FALSE(r.adaptatif);
      continue;
    }
    EXPECT_EQ(format_cadres(r), k.cadres);
    EXPECT_EQ(format_sans_cadre(r), k.sans_cadre);
    EXPECT_EQ(format_adaptatif(r), k.adaptatif);
    EXPECT_EQ(formats_classiques(r), k.classiques);
  }
}

// adaptatif_seul alone leaves formats_classiques true. Only adaptatif together with adaptatif_seul
// turns off the framed, frameless and classic formats, whatever Option1 holds.
TEST(FormatsDePages, AdaptatifSeulLaisseOption1SansEffet) {
  for (int option1 : {k_format_cadres, k_format_sans_cadre, k_format_les_deux}) {
    AlbumSettings r;
    r.Option1 = option1;
    r.adaptatif_seul = true;  // without adaptatif it means nothing
    EXPECT_TRUE(formats_classiques(r));
    r.adaptatif = true;
    EXPECT_FALSE(format_cadres(r) || format_sans_cadre(r) || formats_classiques(r)) << option1;
  }
}

// Letters, digits and -_.~ pass through. Every other byte, including / and %, becomes %XX in
// uppercase hex, and each UTF-8 byte of an accented letter is encoded separately, e.g. É gives
// %C3%89.
TEST(AdresseDeFichier, EncodeTout) {
  struct Cas {
    const char* nom;
    const char* attendu;
  } cas[] = {
      {"AURORE.JPG", "AURORE.JPG"},
      {"ÉTÉ À LA MER.JPG", "%C3%89T%C3%89%20%C3%80%20LA%20MER.JPG"},
      {"a#b?c%d&e+f,g.jpg", "a%23b%3Fc%25d%26e%2Bf%2Cg.jpg"},
      {"l'été \"x\" <y>/z", "l%27%C3%A9t%C3%A9%20%22x%22%20%3Cy%3E%2Fz"},
      {"-_.~", "-_.~"},
  };
  for (const auto& k : cas) EXPECT_EQ(encoder_url(k.nom), k.attendu) << k.nom;
}

// The width becomes the requested size and the height is scaled and rounded to nearest, never
// below one pixel. A narrower original keeps its size. E.g. 1600x1067 at 640: 1067*640/1600 =
// 426.8, which rounds to 427.
TEST(TailleDesCopies, CommeLeRedimensionneur) {
  struct Cas {
    PictureSize originale;
    int demandee;
    PictureSize attendue;
  } cas[] = {
      {{1600, 1067}, 640, {640, 427}},
      {{1600, 1067}, 400, {400, 267}},
      {{1600, 2400}, 640, {640, 960}},
      {{1600, 1067}, 1600, {1600, 1067}},
      {{1000, 667}, 1600, {1000, 667}},  // never enlarged
      {{4000, 3}, 400, {400, 1}},        // at least one pixel high
      {{3, 2}, 2, {2, 1}},               // 1.33 rounds down
      {{4, 3}, 2, {2, 2}},               // 1.5 rounds up
  };
  for (const auto& k : cas) {
    EXPECT_EQ(taille_copie(k.originale, k.demandee), k.attendue)
        << k.originale.width << "x" << k.originale.height << " à " << k.demandee;
  }
}

// Three photos. The first two views carry a title and a known size (landscape, then portrait), and
// the second view has no comment or date. The third has no text at all and is only 500 pixels
// wide. Names appear upper-cased in the expected addresses.
struct Album {
  Album() {
    c.rep_web = "/site/";
    c.titre = "Été & <amis>";
    c.photos = {"a b.jpg", "Ville.jpeg", "petite.jpg"};
    vues = {{{"Aube", "Au <lever>", "2024:01:01 07:00:00"}, PictureSize{1600, 1067}},
            {{"Ville & \"nuit\"", "", ""}, PictureSize{1600, 2400}},
            {{"", "", ""}, PictureSize{500, 300}}};
  }
  RunContext c;
  std::vector<VuePhoto> vues;
};

TEST(PagesAdaptatives, PageAlbum) {
  Album a;
  // Padding to 20 photos of unknown size lets the test count images and lazy loading beyond the
  // k_vignettes_immediates first thumbnails.
  a.c.photos.resize(20, "x.jpg");
  a.vues.resize(20, VuePhoto{{"x", "", ""}, std::nullopt});
  const PageSite p = page_album_adaptatif(a.c, a.vues);
  EXPECT_EQ(p.chemin, "/site/album.html");
  const std::string& s = p.texte;
  EXPECT_NE(s.find("<html lang=\"fr\">"), std::string::npos);
  EXPECT_NE(s.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(s.find("<title>Été &amp; &lt;amis&gt;</title>"), std::string::npos);
  // Each thumbnail links to its view page under adaptatif/ and offers the 400 and 640 copies. Its
  // width and height are those of the 400 copy, e.g. 1600x1067 gives 400x267.
  EXPECT_NE(s.find("<a href=\"adaptatif/A%20B.html\"><img src=\"vignettes/A%20B.JPG\" "
                   "srcset=\"vignettes/A%20B.JPG 400w, jpeg/A%20B.JPG 640w\""),
            std::string::npos);
  EXPECT_NE(s.find("width=\"400\" height=\"267\" alt=\"Aube\""), std::string::npos);
  // Portrait: the 400-pixel copy is 600 high.
  EXPECT_NE(s.find("width=\"400\" height=\"600\" alt=\"Ville &amp; &quot;nuit&quot;\""),
            std::string::npos);
  // A photo of 500 pixels: its 640 copy is 500 wide; without a title the name stands for it.
  EXPECT_NE(s.find("srcset=\"vignettes/PETITE.JPG 400w, jpeg/PETITE.JPG 500w\""),
            std::string::npos);
  EXPECT_NE(s.find("alt=\"PETITE.JPG\""), std::string::npos);
  // Unknown size: no width/height rather than wrong ones.
  EXPECT_NE(s.find("jpeg/X.JPG 640w\" sizes"), std::string::npos);
  EXPECT_EQ(compter(s, "<img "), 20u);
  EXPECT_EQ(compter(s, "loading=\"lazy\""), 20u - k_vignettes_immediates);
  // The first images load at once, the rest only when scrolled near.
  std::size_t img = 0;
  // The loop stops on the image at index k_vignettes_immediates, the first one that should be
  // lazy. The first lazy attribute must lie after that image's tag and before the next one, so
  // exactly the images before it load at once.
  for (std::size_t k = 0; k <= k_vignettes_immediates; ++k) img = s.find("<img ", img + 1);
  EXPECT_GT(s.find("loading=\"lazy\""), img);
  EXPECT_LT(s.find("loading=\"lazy\""), s.find("<img ", img + 1));
  EXPECT_EQ(compter(s, "alt=\""), 20u);
}

TEST(PagesAdaptatives, VueDUnePhoto) {
  Album a;
  a.c.reglages.Check5 = true;
  a.c.reglages.Text1 = " ftp://h/o/ ";
  // Check5 with Text1 adds an FTP link to the original. The spaces around Text1 do not appear in
  // the expected href.
  const PageSite p = page_vue_adaptative(a.c, 0, a.vues);
  EXPECT_EQ(p.chemin, "/site/adaptatif/A B.html");
  const std::string& s = p.texte;
  EXPECT_NE(s.find("<link rel=\"stylesheet\" href=\"../adaptatif.css\">"), std::string::npos);
  EXPECT_NE(s.find("<a class=\"bouton index\" href=\"../album.html\">"), std::string::npos);
  // sizes caps the width at the viewport height, minus the caption and bar, times the aspect
  // ratio. Here 1600/1067 is about 1.5, and 10.5rem is the 7rem caption plus the 3.5rem bar.
  EXPECT_NE(s.find("<img src=\"../jpeg/A%20B.JPG\" srcset=\"../jpeg/A%20B.JPG 640w, "
                   "../grand/A%20B.JPG 1600w\" sizes=\"min(100vw, calc((100vh - 10.5rem) * 1.5))\" "
                   "width=\"1600\" height=\"1067\" alt=\"Aube\">"),
            std::string::npos);
  // Neighbours wrap around: before the first comes the last.
  EXPECT_NE(s.find("<a class=\"precedente\" rel=\"prev\" href=\"PETITE.html\""), std::string::npos);
  EXPECT_NE(s.find("<a class=\"suivante\" rel=\"next\" href=\"VILLE.html\" aria-label=\"Photo "
                   "suivante : Ville &amp; &quot;nuit&quot;\""),
            std::string::npos);
  // The caption: title and date on one line, the comment below, escaped; then the FTP link
  // (one more line, so 4 lines: 4 x 1.5 + 1 = 7 rem, plus the 3.5 rem bar in sizes).
  EXPECT_NE(s.find("<span class=\"titre\">Aube</span><span class=\"date\">2024:01:01 "
                   "07:00:00</span></p><p class=\"commentaire\">Au &lt;lever&gt;</p>"
                   "<p class=\"liens\"><a href=\"ftp://h/o/A%20B.JPG\">Originale (FTP)</a>"),
            std::string::npos);
  EXPECT_NE(s.find("style=\"--legende: 7rem\""), std::string::npos);
}

TEST(PagesAdaptatives, VueSansLegendeEtPetitePhoto) {
  Album a;
  // Index 2 is the last photo and has no text. So there is no footer, the caption height is 0rem,
  // next wraps to the first photo, and the ratio 500/300 is written 1.667.
  const std::string s = page_vue_adaptative(a.c, 2, a.vues).texte;
  EXPECT_EQ(s.find("<footer"), std::string::npos);
  EXPECT_NE(s.find("style=\"--legende: 0rem\""), std::string::npos);
  // 500 pixels wide: one copy only, described by its true width.
  EXPECT_NE(s.find("srcset=\"../jpeg/PETITE.JPG 500w\" sizes=\"min(100vw, calc((100vh - "
                   "3.5rem) * 1.667))\" width=\"500\" height=\"300\""),
            std::string::npos);
  EXPECT_NE(s.find("rel=\"next\" href=\"A%20B.html\""), std::string::npos);
  EXPECT_NE(s.find("<span class=\"position\">3 / 3</span>"), std::string::npos);
}

TEST(PagesAdaptatives, FeuilleEtDiaporama) {
  Album a;
  a.c.reglages.couleurs.couleur_fond_html = "FFFFFF";
  a.c.reglages.couleurs.couleur_texte_html = "777777";
  a.c.reglages.couleurs.taille_titre = " 1";
  a.c.reglages.couleurs.fond_image = false;
  a.c.reglages.Text6 = "2.5";
  // The stylesheet header for these colours: text 777777 on white comes out as 767676, title size
  // " 1" gives 0.8rem, and no background image gives none.
  const std::string f = entete_feuille_adaptative(a.c);
  EXPECT_NE(f.find("--fond: #FFFFFF;"), std::string::npos) << f;
  EXPECT_NE(f.find("--texte: #767676;"), std::string::npos) << f;  // made readable
  EXPECT_NE(f.find("--titre: 0.8rem;"), std::string::npos) << f;
  EXPECT_NE(f.find("--image-fond: none;"), std::string::npos) << f;
  // The slideshow list is JSON. The duration is Text6 written as a number, titles are JSON-escaped
  // rather than HTML-escaped, and names are URL-encoded.
  const std::string d = liste_diaporama_adaptatif(a.c, a.vues);
  EXPECT_NE(d.find("{\"duree\": 2.5, "), std::string::npos) << d;
  EXPECT_NE(d.find("{\"nom\": \"VILLE.JPEG\", \"titre\": \"Ville & \\\"nuit\\\"\", "
                   "\"largeur\": 1600, \"hauteur\": 2400}"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("{\"nom\": \"A%20B.JPG\""), std::string::npos) << d;
}

// Two photos, for the adaptive format's runs.
struct MontageAdaptatif : Montage {
  // Two photos named b.jpg and A.JPG. The test below expects the run's first resize task to write
  // grand/A.JPG.
  MontageAdaptatif() : Montage({"b.jpg", "A.JPG"}) {}
};

// The adaptive page wherever it is written: the framed index.html is unusable on a phone.
TEST(FormatsDePages, PageAOuvrir) {
  // Whenever adaptatif is chosen, album.html is the page to open. Otherwise it is index.html for
  // framed and both, and page00.html for frameless alone.
  const struct {
    const char* formats;
    const char* page;
  } cas[] = {{"cadres", "index.html"},           {"sans-cadre", "page00.html"},
             {"les-deux", "index.html"},         {"adaptatif", "album.html"},
             {"cadres,adaptatif", "album.html"}, {"sans-cadre,adaptatif", "album.html"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.formats);
    AlbumSettings r;
    ASSERT_TRUE(choisir_formats(k.formats, r));
    EXPECT_EQ(page_a_ouvrir(r), k.page);
  }
}

// For each format choice, the rows give the files that must and must not exist, the copy widths of
// the first resize task in order, and what index.html must be.
TEST(RealisationAdaptative, FichiersSelonLesFormats) {
  struct Cas {
    const char* nom;
    const char* formats;
    std::vector<const char*> presents, absents;
    std::vector<int> largeurs;
    const char* index;  // "album", "cadres" (the framesets' entry) or nullptr when absent
  } cas[] = {
      {"seul",
       "adaptatif",
       {"album.html", "adaptatif/A.html", "adaptatif/B.html", "adaptatif.css", "adaptatif.js",
        "adaptatif-icone.svg", "adaptatif-diaporama.js", "grand", "vignettes", "jpeg"},
       {"jpeg/A.html", "titre.dat", "minia", "mini", "framep.html", "page00.html", "diaporama.php"},
       {1600, 640, 400},
       "album"},
      {"avec cadres",
       "cadres,adaptatif",
       {"album.html", "adaptatif/A.html", "jpeg/A.html", "titre.dat", "framep.html"},
       {"mini", "page00.html"},
       {1600, 640, 400, 120},
       "cadres"},
      {"avec les deux",
       "les-deux,adaptatif",
       {"album.html", "jpeg/A.html", "page00.html"},
       {},
       {1600, 640, 400, 160, 120},
       "cadres"},
      {"sans cadre",
       "sans-cadre,adaptatif",
       {"album.html", "page00.html"},
       {"index.html", "minia"},
       {1600, 640, 400, 160},
       nullptr},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    MontageAdaptatif m;
    m.reglages.diaporama = true;
    ASSERT_TRUE(choisir_formats(k.formats, m.reglages));
    const Bilan bilan = m.lancer();
    ASSERT_TRUE(bilan.reussi) << bilan.message;
    for (const char* f : k.presents) EXPECT_TRUE(fs::exists(m.web / f)) << f;
    for (const char* f : k.absents) EXPECT_FALSE(fs::exists(m.web / f)) << f;
    EXPECT_TRUE(fs::exists(m.web / page_a_ouvrir(m.reglages)));
    // Two photos give two resize tasks. The first task's copies are listed widest first, and its
    // first copy goes to grand/.
    ASSERT_EQ(m.pool.taches.size(), 2u);
    std::vector<int> largeurs;
    for (const auto& s : m.pool.taches[0].sorties) largeurs.push_back(s.largeur);
    EXPECT_EQ(largeurs, k.largeurs);
    EXPECT_EQ(m.pool.taches[0].sorties[0].destination, m.web / "grand/A.JPG");
    if (k.index == nullptr) {
      EXPECT_FALSE(fs::exists(m.web / "index.html"));
    } else if (std::string(k.index) == "album") {
      // With the adaptive format alone, index.html holds the same text as album.html.
      EXPECT_EQ(lire_fichier(m.web / "index.html"), lire_fichier(m.web / "album.html"));
    } else {
      const PageTemplates& t = page_templates();
      EXPECT_EQ(lire_fichier(m.web / "index.html"),
                t.jeu_cadres_entete + "Mes dernières vacances" + t.index_cadres + "\r\n");
    }
    // The stylesheet: the album's colours, then the delivered rules as they are.
    const std::string css = lire_fichier(m.web / "adaptatif.css");
    // The stylesheet must end with the 24 characters of the delivered adaptatif.css. The album's
    // colour header comes first, and the delivered rules are appended unchanged.
    EXPECT_EQ(css.substr(css.size() - 24), "contenu de adaptatif.css");
    // Every step the run announced must be counted as done.
    EXPECT_EQ(m.journal.fait, m.journal.total);
  }
}

// Three failures: the delivered stylesheet is missing, the photo folder is the thumbnail output
// folder so copies would overwrite originals, or a file stands where the views folder goes. The
// message must name the cause.
TEST(RealisationAdaptative, Echecs) {
  struct Cas {
    const char* nom;
    std::function<void(MontageAdaptatif&)> preparer;
    const char* dans_message;
  } cas[] = {
      {"feuille de style absente", [](MontageAdaptatif& m) { fs::remove(m.programme / "adaptatif.css"); },
       "adaptatif.css"},
      {"copies dans le dossier des photos",
       [](MontageAdaptatif& m) {
         m.reglages.Dir1 = m.web / "vignettes/";
         ecrire_fichier(m.web / "vignettes/p.jpg", "x");
       },
       "originaux seraient remplacés"},
      {"un fichier à la place du dossier des vues",
       [](MontageAdaptatif& m) { ecrire_fichier(m.web / "adaptatif", "x"); }, "adaptatif"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    MontageAdaptatif m;
    // Adaptive format only, so the run writes no classic pages.
    m.reglages.adaptatif = m.reglages.adaptatif_seul = true;
    k.preparer(m);
    const Bilan bilan = m.lancer();
    EXPECT_FALSE(bilan.reussi);
    EXPECT_NE(bilan.message.find(k.dans_message), std::string::npos) << bilan.message;
  }
}

}  // namespace
}  // namespace galerion
