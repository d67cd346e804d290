// SPDX-License-Identifier: GPL-3.0-or-later
// The frame format's pages, the photo pages and the slideshow pages, byte for byte.
#include <gtest/gtest.h>

#include "generator/cadres_choix.h"
#include "generator/pages_cadres.h"
#include "generator/pages_photos.h"

namespace galerion {
namespace {

// Every expected string below is assembled from these same template fragments. The tests therefore
// check which pieces are joined, in what order and with what data between them, not the wording of
// the fragments. A change to a template moves the generator and the expectations together.
const PageTemplates& t = page_templates();
// Rows of a frame built by n_framec are separated by this CRLF pair, while the single frame of
// g_framec in CadreUniqueSansCoupureNiFond has its rows joined with nothing between them.
const std::string crlf = "\r\n";

// Fixed folders and title, twelve thumbnails per choice frame, and photos named p1.jpg to pN.jpg.
// The pages name them in upper case (P1.html, minia/P1.JPG), as rangee expects.
RunContext contexte(std::size_t nb_photos) {
  RunContext c;
  c.rep_web = "/site/";
  c.rep_jpeg = "/site/jpeg/";
  c.titre = "Vacances";
  // Twelve rows per frame is what splits 25 photos into frames of 12, 12 and 1 in
  // NumerotesEnchainesParLiens.
  c.nb_miniatures = 12;
  for (std::size_t i = 1; i <= nb_photos; ++i) c.photos.push_back("p" + std::to_string(i) + ".jpg");
  return c;
}

// One row of a choice frame for photo k: the link to its page, then its thumbnail under minia/.
// For k = 3 the pieces are "P3.html" and "minia/P3.JPG".
std::string rangee(int k) {
  const std::string n = "P" + std::to_string(k);
  return t.choix_lien + n + ".html" + t.choix_image + "minia/" + n + ".JPG" + t.choix_image_fin;
}

// Head of a choice frame: title "choix – Vacances", then the body with or without background image
// as fond says. contexte sets no colour, so "C0C0C0" comes from the settings' defaults. The table
// opening follows.
std::string tete_choix(bool fond) {
  return t.choix_entete + "choix – Vacances" + t.choix_entete_fin +
         (fond ? t.choix_corps_fond : t.choix_corps) + "C0C0C0" + t.choix_table;
}

// Common start of the "précédentes" and "suivantes" rows; its doubled blanks are matched byte for
// byte.
const std::string ouvre = " <tr> <td><p align=\"center\"><a target= \"choix\"  href= \"";

TEST(CadresChoix, NumerotesEnchainesParLiens) {
  // Each case gives a photo count and the rows expected in each frame. 24 photos make exactly two
  // frames, with no empty third, and 0 photos make no frame at all.
  struct Cas {
    std::size_t photos;
    std::vector<int> par_cadre;
  } cas[] = {{25, {12, 12, 1}}, {24, {12, 12}}, {5, {5}}, {0, {}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.photos);
    const auto cadres = n_framec(contexte(k.photos));
    ASSERT_EQ(cadres.size(), k.par_cadre.size());
    // Numbering runs on across frames, so the second frame of the 25-photo case starts at P13 and
    // the third holds P25 alone.
    int photo = 1;
    for (std::size_t f = 0; f < cadres.size(); ++f) {
      std::string attendu = tete_choix(true);
      // Every frame but the first opens with a link back to the previous one, e.g. framec00.html
      // from the second frame.
      if (f != 0) {
        attendu += crlf + ouvre + "framec0" + std::to_string(f - 1) +
                   ".html\" >précédentes</a> </td>    </tr>";
      }
      for (int i = 0; i < k.par_cadre[f]; ++i) attendu += crlf + rangee(photo++);
      // Every frame but the last ends with a link on to the next, so a single frame, as in the
      // 5-photo case, has neither link.
      if (f + 1 != cadres.size()) {
        attendu += crlf + ouvre + "framec0" + std::to_string(f + 1) +
                   ".html\" >suivantes </a></td>    </tr>";
      }
      attendu += crlf + t.choix_fin;
      // Each frame is written under rep_web as "framec0" followed by its index, so the first is
      // /site/framec00.html.
      EXPECT_EQ(cadres[f].chemin, "/site/framec0" + std::to_string(f) + ".html");
      EXPECT_EQ(cadres[f].texte, attendu);
    }
  }
  // nom_cadre_choix adds no zero of its own: 100 gives framec100.html.
  EXPECT_EQ(nom_cadre_choix(100), "framec100.html");
}

TEST(CadresChoix, CadreUniqueSansCoupureNiFond) {
  auto c = contexte(3);
  c.reglages.couleurs.fond_image = false;
  // With three photos g_framec puts no separator between rows and no navigation, and uses the
  // plain body because fond_image is off. With no photo at all it still gives the head and the
  // end, where n_framec gives no frame.
  EXPECT_EQ(g_framec(c).texte, tete_choix(false) + rangee(1) + rangee(2) + rangee(3) + t.choix_fin);
  EXPECT_EQ(g_framec(contexte(0)).texte, tete_choix(true) + t.choix_fin);
}

TEST(PageCadres, PremierePagePhotoADroite) {
  // The frameset names its photo frame with the page passed in, here P1.html, and closes with the
  // choice frame's end fragment.
  EXPECT_EQ(g_framep(contexte(1), "P1.html").texte, t.cadre_entete + "Page photo – Vacances" +
                                                        t.cadre_cadres + "P1.html" + t.cadre_fin +
                                                        t.choix_fin);
}

// The framesets once copied from the program folder, now written with the album's title.
TEST(PagesDEntree, IndexEtDiaporama) {
  // Each case carries the page function to call, so both framesets go through one loop.
  struct Cas {
    const char* nom;
    std::string titre;
    PageSite (*page)(const RunContext&);
    std::string chemin, attendu;
  } cas[] = {
      {"index", "Vacances", page_index_cadres, "/site/index.html",
       t.jeu_cadres_entete + "Vacances" + t.index_cadres},
      {"index sans titre", "", page_index_cadres, "/site/index.html",
       t.jeu_cadres_entete + "Album photo" + t.index_cadres},
      {"diaporama", "Été & <amis>", page_diaporama_cadres, "/site/diaporama.html",
       t.jeu_cadres_entete + "Diaporama – Été &amp; &lt;amis&gt;" + t.diaporama_cadres},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    auto c = contexte(1);
    // An empty title falls back to "Album photo" in the index. The slideshow's title is
    // HTML-escaped, so &, < and > become entities.
    c.titre = k.titre;
    const PageSite p = k.page(c);
    EXPECT_EQ(p.chemin, k.chemin);
    EXPECT_EQ(p.texte, k.attendu);
  }
}

// The audio element expected after bgsound for mp3 and wav sounds, with its fixed inline style.
std::string audio(const std::string& son) {
  return "<audio src=\"" + son +
         R"(" autoplay loop controls style="width:100%;max-width:160px;height:28px"></audio>)";
}

TEST(Bandeau, SelonLeSonLeFondLeRetourEtLeDiaporama) {
  const std::string entete = t.bandeau_entete + "Vacances" + t.bandeau_entete_fin;
  // Each case sets the sound kind, the background, the return link and the slideshow. debut is
  // what bandeau_son must return, and milieu is what must stand between the table and the title
  // size.
  struct Cas {
    const char* nom;
    int son;
    bool fond, retour, diaporama;
    std::string debut, milieu;
  } cas[] = {
      // Without sound the head gains a blank; the background is the one chosen all the same.
      {"aucun son, sans fond", k_son_aucun, false, true, false, entete + " " + t.bandeau_corps,
       t.bandeau_retour_index},
      {"mp3 avec fond", k_son_mp3, true, false, false,
       entete + "<bgsound src=\"son.mp3\" loop=-1>" + t.bandeau_corps_fond, audio("son.mp3")},
      {"wav sans fond, diaporama", k_son_wav, false, true, true,
       entete + "<bgsound src=\"son.wav\" loop=-1>" + t.bandeau_corps,
       audio("son.wav") + t.bandeau_retour_index},
      // No browser plays MIDI in an audio element: bgsound alone.
      {"mid avec fond", k_son_mid, true, true, false,
       entete + "<bgsound src=\"son.mid\" loop=-1>" + t.bandeau_corps_fond, t.bandeau_retour_index},
      {"aucun son, diaporama", k_son_aucun, true, false, true, entete + " " + t.bandeau_corps_fond,
       ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    auto c = contexte(1);
    // Option3 holds the sound kind (k_son_*) and Check1 turns the return-to-index link on or off.
    c.reglages.Option3 = k.son;
    c.reglages.couleurs.fond_image = k.fond;
    c.reglages.Check1 = k.retour;
    c.reglages.diaporama = k.diaporama;
    // The size is kept with its leading blank and copied as is into the banner.
    c.reglages.couleurs.taille_titre = " 5";
    // page_bandeau appends the rest of the banner to the string it is given, so each case checks
    // bandeau_son and page_bandeau together.
    const std::string bandeau = bandeau_son(c);
    EXPECT_EQ(bandeau, k.debut);
    // After the head come the colour, the table, any audio player and then the return link; the
    // title's size, colour and text follow. The slideshow link is added only when diaporama is on,
    // so the last case ends up with an empty middle.
    EXPECT_EQ(page_bandeau(c, bandeau).texte,
              k.debut + "C0C0C0" + t.bandeau_table + k.milieu + t.bandeau_titre_taille + " 5" +
                  t.fin_attribut + t.titre_couleur_ouvre + "404040" + t.chevron + "Vacances" +
                  t.bandeau_titre_ferme + (k.diaporama ? t.bandeau_diaporama : "") + t.bandeau_fin);
  }
}

// The album title, escaped, or "Album photo" when there is none, in the head and the banner.
TEST(Bandeau, TitreEchappeOuParDefaut) {
  const struct {
    const char* titre;
    const char* attendu;
  } cas[] = {{"Été & <amis>", "Été &amp; &lt;amis&gt;"}, {"", "Album photo"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.titre);
    auto c = contexte(1);
    c.titre = k.titre;
    // Written without a blank, "7" shows the size goes into the page verbatim.
    c.reglages.couleurs.taille_titre = "7";
    // contexte's defaults (no sound, background on, return link on) give the blank and the
    // background body. The title shows twice, in the head and in the banner, escaped both times.
    EXPECT_EQ(page_bandeau(c, bandeau_son(c)).texte,
              t.bandeau_entete + k.attendu + t.bandeau_entete_fin + " " + t.bandeau_corps_fond +
                  "C0C0C0" + t.bandeau_table + t.bandeau_retour_index + t.bandeau_titre_taille +
                  "7" + t.fin_attribut + t.titre_couleur_ouvre + "404040" + t.chevron + k.attendu +
                  t.bandeau_titre_ferme + t.bandeau_fin);
  }
}

TEST(PagesPhotos, PageEtTextesChoisis) {
  auto c = contexte(1);
  c.photos = {"plage.jpg"};
  // Check5 and Check6 switch on the two FTP links, whose base addresses are Text1 and Text2.
  c.reglages.Check5 = c.reglages.Check6 = true;
  // The blanks around Text1 are trimmed, as its link in the expected page shows.
  c.reglages.Text1 = " ftp://h/r1/ ";
  c.reglages.Text2 = "ftp://h/r2/";
  // Read texts: title, comment and date. Title and comment are trimmed and escaped (the quotes
  // become &quot;), while the date goes through unchanged.
  const ProprietesPhoto lu{" Plage <b>&</b> ", "Le \"soir\"", "2004:05:12 14:23:01"};
  const TextesPhoto textes = textes_photo(c, 0, lu);
  // The page and the image take the upper-cased name (PLAGE.html, PLAGE.JPG) under rep_jpeg. The
  // FTP links keep the original plage.jpg, with Text2's link before Text1's.
  EXPECT_EQ(page_photo(c, 0, textes).chemin, "/site/jpeg/PLAGE.html");
  EXPECT_EQ(page_photo(c, 0, textes).texte,
            t.photo_entete + "PLAGE.JPG – Vacances" + t.photo_entete_fin + t.photo_corps_fond +
                "C0C0C0" + t.photo_corps_fin + t.photo_bandeau + "PLAGE.JPG" +
                t.photo_bandeau_titre + "404040" + t.photo_bandeau_taille +
                "Plage &lt;b&gt;&amp;&lt;/b&gt;" + t.photo_bandeau_date + "2004:05:12 14:23:01" +
                t.photo_bandeau_fin + t.photo_image + "PLAGE.JPG" + t.photo_image_fin +
                t.photo_commentaire_ouvre + "Le &quot;soir&quot;" + t.photo_commentaire_ferme +
                "<br><a href=\"ftp://h/r2/plage.jpg\">Résolution + (FTP)</a> " +
                "<br><a href=\"ftp://h/r1/plage.jpg\">Originale (FTP)</a> " + t.photo_fin);
}

// A video's page names it without its poster's extension, in the title, the banner and
// (with slideshow titles on) as its caption; its poster stays in the addresses.
TEST(PagesPhotos, PageDUneVideo) {
  auto c = contexte(0);
  c.photos = {"clip.mp4"};
  // Marking item 0 as a video replaces the image with a video element whose poster is
  // ../jpeg/CLIP.JPG and whose source is ../videos/CLIP.MP4.
  c.videos = {true};
  c.reglages.couleurs.fond_image = false;
  // Empty title and comment with a date. The banner still shows "CLIP" as its title text, and the
  // comment element stays, empty.
  const TextesPhoto textes = textes_photo(c, 0, {"", "", "2024:07:14 15:05:00"});
  const PageSite p = page_photo(c, 0, textes);
  EXPECT_EQ(p.chemin, "/site/jpeg/CLIP.html");
  EXPECT_EQ(p.texte,
            t.photo_entete + "CLIP – Vacances" + t.photo_entete_fin + t.photo_corps + "C0C0C0" +
                t.photo_corps_fin + t.photo_bandeau + "CLIP" + t.photo_bandeau_titre + "404040" +
                t.photo_bandeau_taille + "CLIP" + t.photo_bandeau_date + "2024:07:14 15:05:00" +
                t.photo_bandeau_fin +
                "<p><video controls preload=\"metadata\" poster=\"../jpeg/CLIP.JPG\"><source "
                "src=\"../videos/CLIP.MP4\" type=\"video/mp4\"><a href=\"../videos/CLIP.MP4\">"
                "Voir la vidéo</a></video><br>" +
                t.photo_commentaire_ouvre + t.photo_commentaire_ferme + "  " + t.photo_fin);
}

TEST(PagesPhotos, ChoixDesTextes) {
  // photo_titre, photo_commentaire and Photo_date choose which read texts pass. titres_diaporama
  // puts the published name in place of a title that ends up empty.
  struct Cas {
    const char* nom;
    bool titre, commentaire, date, diaporama;
    ProprietesPhoto lu;
    TextesPhoto attendu;
  } cas[] = {
      {"date seule", false, false, true, false, {"T", "C", "D"}, {"", "", "D"}},
      {"sans titre, diaporama : le nom", true, true, true, true, {"", "C", ""},
       {"P1.JPG", "C", ""}},
      {"titre non lu, diaporama : le nom", false, true, true, true, {"T", "", ""},
       {"P1.JPG", "", ""}},
      {"tout", true, true, true, false, {" T ", " C ", " D "}, {"T", "C", "D"}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    auto c = contexte(1);
    c.reglages.photo_titre = k.titre;
    c.reglages.photo_commentaire = k.commentaire;
    c.reglages.Photo_date = k.date;
    c.reglages.titres_diaporama = k.diaporama;
    const TextesPhoto t2 = textes_photo(c, 0, k.lu);
    EXPECT_EQ(t2.titre, k.attendu.titre);
    EXPECT_EQ(t2.commentaire, k.attendu.commentaire);
    EXPECT_EQ(t2.date, k.attendu.date);
  }
  // entete_titres surrounds the count with blanks; it is the first line of titre.dat in the run
  // tests.
  EXPECT_EQ(entete_titres(3), " 3 ");
  // Each CR and each LF becomes a blank, so a title stays on one line of titre.dat: "\r\n" gives
  // two blanks.
  EXPECT_EQ(ligne_titre("deux\r\nlignes\n"), "deux  lignes ");
}

TEST(Diaporama, TourEtPhp) {
  auto c = contexte(1);
  // Text6 is the slideshow delay as typed in the settings.
  c.reglages.Text6 = "5";
  EXPECT_EQ(page_tour(c).texte, t.tour_entete + "tour – Vacances" + t.tour_entete_fin +
                                    t.tour_corps_fond + "C0C0C0" + t.tour_fin);
  // The PHP page's head has the delay between its first two fragments and the slideshow title
  // after the style.
  const std::string tete =
      t.diapo_php_entete + "5" + t.diapo_php_style + "Diaporama – Vacances" + t.diapo_php_style_fin;
  // With titres_diaporama on, as in contexte, the page shows diapo_php_titre; off, it shows
  // diapo_php_nom. fond_image picks between the same two body fragments the banner uses.
  EXPECT_EQ(page_diaporama_php(c).texte, tete + t.bandeau_corps_fond + "C0C0C0" +
                                             "\"> <font color=\"#404040\" > " + t.diapo_php_titre +
                                             t.diapo_php_fin);
  c.reglages.titres_diaporama = false;
  c.reglages.couleurs.fond_image = false;
  EXPECT_EQ(page_diaporama_php(c).texte, tete + t.bandeau_corps + "C0C0C0" +
                                             "\"> <font color=\"#404040\" > " + t.diapo_php_nom +
                                             t.diapo_php_fin);
  // The delay also reaches a refresh tag, as content="5;URL=".
  EXPECT_NE(page_diaporama_php(c).texte.find("content=\"5;URL="), std::string::npos);
}

TEST(Diaporama, LaPageRecoitToujoursUnNombre) {
  // Letters once reached the refresh delay and the slideshow never advanced.
  const struct {
    const char* text6;
    const char* delai;
  } cas[] = {{"2x9z", "2"}, {"", "2"}, {"4,5", "4.5"}, {"75", "60"}, {" 30", "30"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.text6);
    auto c = contexte(1);
    c.reglages.Text6 = k.text6;
    // Only the refresh's content attribute is searched for, so the rest of the page may change
    // freely.
    EXPECT_NE(page_diaporama_php(c).texte.find(std::string("content=\"") + k.delai + ";URL="),
              std::string::npos);
  }
}

}  // namespace
}  // namespace galerion
