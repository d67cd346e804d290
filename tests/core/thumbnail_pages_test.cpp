// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "commun/texte.h"
#include "generator/pages_miniatures.h"

namespace galerion {
namespace {

// Rebuilds the expected thumbnail pages and start page from the shared page_templates fragments,
// then compares them with what pages_miniatures and page_debut write. contexte gives a RunContext
// titled Vacances under /site/ with photos img1.jpg upwards. tete, cellule, cellules and liens
// assemble the fragments in the order the pages must have. The cases show eight photos per page in
// two rows of four, empty cells padding the last row, and previous or next links only where a
// neighbouring page exists. t is bound once, and every helper and constant below reads from it.
const PageTemplates& t = page_templates();

// nb_photos of zero gives no photos, which lets a test set its own list.
RunContext contexte(std::size_t nb_photos) {
  RunContext c;
  c.rep_web = "/site/";
  c.titre = "Vacances";
  for (std::size_t i = 1; i <= nb_photos; ++i) c.photos.push_back("img" + std::to_string(i) + ".jpg");
  return c;
}

// n is the page number already written on two digits. The title reads "page01 – Vacances" and the
// background is C0C0C0.
std::string tete(const std::string& n) {
  return t.entete_page + "page" + n + " – Vacances" + t.corps_page_fond + "C0C0C0" +
         t.corps_page_fin + t.centre_ouvre + "page" + n + t.centre_ferme + t.tableau_ouvre;
}

// Cell of photo "imgK.jpg" (names in capitals by default); premiere: first row of a full
// page, whose FTP captions end with a blank.
std::string cellule(int k, bool ftp1, bool ftp2, bool premiere) {
  // The displayed and page names are in capitals, while the FTP links keep the name as it is on
  // the disk.
  const std::string nom = "IMG" + std::to_string(k) + ".JPG";
  const std::string original = "img" + std::to_string(k) + ".jpg";  // as on the disk
  const std::string blanc = premiere ? " " : "";
  // Each FTP link that is off leaves one space, so a cell with neither shows two spaces after the
  // name.
  return t.cellule_lien + "IMG" + std::to_string(k) + ".html" + t.cellule_image + "mini/" + nom +
         t.cellule_image_fin + nom +
         (ftp1 ? "<br><a href=\"ftp://h/r1/" + original + "\">Originale (FTP)</a>" + blanc : " ") +
         (ftp2 ? "<br><a href=\"ftp://h/r2/" + original + "\">Résolution + (FTP)</a>" + blanc : " ") +
         t.cellule_fin;
}

std::string cellules(int de, int a, bool ftp1, bool ftp2, bool premiere) {
  std::string s;
  for (int k = de; k <= a; ++k) s += cellule(k, ftp1, ftp2, premiere);
  return s;
}

// coupure closes one row and opens the next; fin_tableau closes the last row and then the table.
const std::string coupure = t.ligne_ferme + t.ligne_ouvre;
const std::string fin_tableau = t.ligne_ferme + t.tableau_ferme;

// Three photos plus one empty cell fill row one, then a whole row of four empty cells follows.
// With a single page the navigation has neither previous nor next link.
TEST(PagesMiniatures, TroisPhotos) {
  const auto pages = pages_miniatures(contexte(3));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].chemin, "/site/page01.html");
  std::string vides;
  for (int i = 0; i < 4; ++i) vides += t.cellule_vide;
  EXPECT_EQ(pages[0].texte, tete("01") + cellules(1, 3, false, false, false) + t.cellule_vide +
                                coupure + vides + fin_tableau + t.nav_debut + t.nav_fin +
                                t.fin_page);
}

// A video's caption is its name without its poster's extension; the addresses keep it.
TEST(PagesMiniatures, UneVideoParmiLesPhotos) {
  auto c = contexte(2);
  c.photos.push_back("clip.mov");
  c.videos = {false, false, true};
  const auto pages = pages_miniatures(c);
  ASSERT_EQ(pages.size(), 1u);
  std::string vides;
  for (int i = 0; i < 4; ++i) vides += t.cellule_vide;
  // The video's page and poster are named CLIP. Its caption is "CLIP" followed by the two spaces
  // of the absent FTP links.
  const std::string video = t.cellule_lien + "CLIP.html" + t.cellule_image + "mini/CLIP.JPG" +
                            t.cellule_image_fin + "CLIP" + "  " + t.cellule_fin;
  EXPECT_EQ(pages[0].texte, tete("01") + cellules(1, 2, false, false, false) + video +
                                t.cellule_vide + coupure + vides + fin_tableau + t.nav_debut +
                                t.nav_fin + t.fin_page);
}

// Eight photos fill exactly one page, so no second page and no next link exist. Only the first row
// is built with premiere set.
TEST(PagesMiniatures, HuitPhotosUnePagePleineSansSuivante) {
  const auto pages = pages_miniatures(contexte(8));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].texte, tete("01") + cellules(1, 4, false, false, true) + coupure +
                                cellules(5, 8, false, false, false) + fin_tableau + t.nav_debut +
                                t.nav_fin + t.fin_page);
}

TEST(PagesMiniatures, DouzePhotosAvecLiensFtp) {
  auto c = contexte(12);
  c.reglages.Check5 = c.reglages.Check6 = true;
  c.reglages.Text1 = "  ftp://h/r1/ ";
  c.reglages.Text2 = "ftp://h/r2/";
  const auto pages = pages_miniatures(c);
  ASSERT_EQ(pages.size(), 2u);
  // Twelve photos make two pages: 8 on the first with a link to page02, and 4 on the second with a
  // row of empty cells and only a previous link. That page is not full, so its first row is built
  // without premiere.
  EXPECT_EQ(pages[0].texte, tete("01") + cellules(1, 4, true, true, true) + coupure +
                                cellules(5, 8, true, true, false) + fin_tableau + t.nav_debut +
                                t.nav_suivante + "page02.html" + t.nav_suivante_fin + t.fin_page);
  std::string vides;
  for (int i = 0; i < 4; ++i) vides += t.cellule_vide;
  EXPECT_EQ(pages[1].chemin, "/site/page02.html");
  EXPECT_EQ(pages[1].texte, tete("02") + cellules(9, 12, true, true, false) + coupure + vides +
                                fin_tableau + t.nav_precedente + "page01.html" +
                                t.nav_precedente_fin + t.nav_fin + t.fin_page);
}

TEST(PagesMiniatures, QuarantePhotosCinqPagesPleines) {
  const auto pages = pages_miniatures(contexte(40));
  ASSERT_EQ(pages.size(), 5u);
  // Page three holds photos 17 to 24, since (3 − 1) × 8 + 1 = 17, and links both ways. Page five
  // is the last, so it links back only.
  EXPECT_EQ(pages[2].texte, tete("03") + cellules(17, 20, false, false, true) + coupure +
                                cellules(21, 24, false, false, false) + fin_tableau +
                                t.nav_precedente + "page02.html" + t.nav_precedente_fin +
                                t.nav_suivante + "page04.html" + t.nav_suivante_fin + t.fin_page);
  EXPECT_EQ(pages[4].texte, tete("05") + cellules(33, 36, false, false, true) + coupure +
                                cellules(37, 40, false, false, false) + fin_tableau +
                                t.nav_precedente + "page04.html" + t.nav_precedente_fin +
                                t.nav_fin + t.fin_page);
}

TEST(PagesMiniatures, NomsEncodesDansLesAdressesEtEchappesDansLeTexte) {
  struct Cas {
    const char* fichier;
    const char* adresse;  // page and image names in href and src
    const char* texte;    // the name shown
  } cas[] = {
      {"a&b\"<x>.jpg", "A%26B%22%3CX%3E", "A&amp;B&quot;&lt;X&gt;.JPG"},
      {"a#b.jpg", "A%23B", "A#B.JPG"},
      {"50%.jpg", "50%25", "50%.JPG"},
      {"x?y z.jpg", "X%3FY%20Z", "X?Y Z.JPG"},
      {"Été à la mer.jpg", "%C3%89T%C3%89%20%C3%80%20LA%20MER", "ÉTÉ À LA MER.JPG"},
  };
  // Each name is percent-encoded in href and src but HTML-escaped in the shown text: "50%.jpg"
  // gives "50%25" in addresses and "50%.JPG" on screen.
  for (const auto& k : cas) {
    SCOPED_TRACE(k.fichier);
    auto c = contexte(0);
    c.photos = {k.fichier};
    c.reglages.Check5 = true;
    c.reglages.Text1 = "ftp://h/r1/";
    const auto pages = pages_miniatures(c);
    ASSERT_EQ(pages.size(), 1u);
    const std::string a = k.adresse;
    EXPECT_NE(pages[0].texte.find("jpeg/" + a + ".html \"><img SRC=\" mini/" + a + ".JPG\"  ></a>  <br>" +
                                  k.texte + "<br>"),
              std::string::npos)
        << pages[0].texte;
    // The FTP link names the file as it is on the disk.
    EXPECT_NE(pages[0].texte.find("\"ftp://h/r1/" + encoder_url(k.fichier) + "\""), std::string::npos);
    // No raw "<X>" may reach the page, in the text or anywhere else.
    EXPECT_EQ(pages[0].texte.find("<X>"), std::string::npos);
  }
}

// There is one cell per page, numbered on two digits, with a row break after every fourth link, so
// five pages break once, after page04.
std::string liens(int nb) {
  std::string s;
  for (int p = 1; p <= nb; ++p) {
    const std::string n = (p < 10 ? "0" : "") + std::to_string(p);
    s += t.lien_cellule + "page" + n + ".html" + t.lien_cellule_milieu + "page" + n +
         t.lien_cellule_fin;
    if (p % 4 == 0) s += coupure;
  }
  return s;
}

// The author's footer as this build has it: the fragments when its addresses are set,
// nothing otherwise (a build without addresses must not show placeholder ones).
std::string pied_auteur_attendu() {
  std::string pied;
  if (k_auteur_email[0] != '\0') pied += t.pied_email;
  if (k_auteur_site[0] != '\0') pied += t.pied_site + t.pied_portail;
  return pied;
}

TEST(PageDebut, LiensVersLesPagesEtPied) {
  struct Cas {
    const char* nom;
    std::size_t photos;
    bool check1, check2, ftp, diaporama;
    int nb_pages;
    std::string titre, titre_html;
  } cas[] = {
      {"8 photos, tout coché", 8, true, true, false, false, 1, "Vacances", "Vacances"},
      {"40 photos, sans pied", 40, false, false, false, false, 5, "Vacances", "Vacances"},
      {"12 photos, FTP et retour index", 12, true, false, true, false, 2, "Vacances", "Vacances"},
      {"diaporama, titre à échapper", 3, true, false, false, true, 1, "Été & <amis>",
       "Été &amp; &lt;amis&gt;"},
      {"diaporama sans retour, sans titre", 3, false, false, false, true, 1, "", ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    auto c = contexte(k.photos);
    c.reglages.Check1 = k.check1;
    c.reglages.Check2 = k.check2;
    c.reglages.Check5 = c.reglages.Check6 = k.ftp;
    c.reglages.diaporama = k.diaporama;
    c.titre = k.titre;
    c.reglages.Text1 = " ftp://h/r1/";
    c.reglages.Text2 = "ftp://h/r2/ ";
    const std::string blocs =
        k.ftp ? std::string("<br><br><center><a href=\"ftp://h/r1/\">le lien FTP des photos "
                            "originales est :  ftp://h/r1/<br>") +
                    "<br><center><a href=\"ftp://h/r2/\">le lien FTP des photos de  résolution  "
                    "intermédiare est : ftp://h/r2/ <br><br>"
              : "  ";
    // The <title> falls back to "Album photo" for an empty title, while the heading shows the
    // empty escaped title. The footer adds the slideshow, index-return and author fragments in
    // that order.
    const std::string attendu =
        t.entete_page + (k.titre.empty() ? "Album photo" : k.titre_html) + t.corps_page_fond +
        "C0C0C0" + t.corps_page_fin + t.titre_album_defaut + t.titre_album_ouvre + "404040" +
        t.chevron + k.titre_html + t.titre_album_ferme + t.tableau_ouvre + blocs +
        liens(k.nb_pages) + fin_tableau + t.pied_ouvre + (k.diaporama ? t.pied_diaporama : "") +
        (k.check1 ? t.pied_retour_index : "") + (k.check2 ? pied_auteur_attendu() : "") +
        t.fin_page_pied;
    const PageSite page = page_debut(c);
    // The start page is page00.html in every case.
    EXPECT_EQ(page.chemin, "/site/page00.html");
    EXPECT_EQ(page.texte, attendu);
  }
}

}  // namespace
}  // namespace galerion
