// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "commun/texte.h"
#include "generator/album_settings.h"
#include "generator/noms_photos.h"
#include "generator/photos_trouvees.h"

namespace galerion {
namespace {

// Covers the shared text helpers and name rules. These are conversion between UTF-8 and
// Windows-1252, with numeric references for characters that code page lacks, and strict UTF-8
// validation. Also covered are HTML escaping, how a photo's displayed name and page name are
// built, which names count as photos, videos or media, and how name lists sort. The rest are the
// sentence announcing what was found and the settings normalised at the start of a run. Each test
// runs a table of inputs and expected outputs in a loop, with SCOPED_TRACE naming the failing row.
TEST(Encodage, Cp1252EtReferencesPourLeReste) {
  struct Cas {
    const char* utf8;
    std::string attendu;
  } cas[] = {
      {"abc", "abc"},
      {"Été à la mer", "\xC9t\xE9 \xE0 la mer"},
      {"€ “x” œ", "\x80 \x93x\x94 \x9C"},
      {"富士", "&#23500;&#22763;"},
      {"emoji 😀", "emoji &#128512;"},
      {"octet \xE9 seul", "octet \xE9 seul"},  // not UTF-8: kept as a Windows-1252 byte
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.utf8);
    // Characters outside Windows-1252 become decimal references, one per code point. A four-byte
    // emoji therefore gives a single reference, not one per byte.
    EXPECT_EQ(vers_cp1252(c.utf8), c.attendu);
  }
  // depuis_cp1252 maps Windows-1252 bytes back to UTF-8, including the euro sign's byte, which
  // differs from Latin-1.
  EXPECT_EQ(depuis_cp1252("\xC9t\xE9 \x80"), "Été €");
}

// The bounds of each sequence length, and every way a sequence can be ill-formed.
TEST(Encodage, Utf8BienForme) {
  using namespace std::string_view_literals;
  // octets is a string_view built with the sv suffix, so the embedded NUL in the ASCII row stays
  // inside the checked bytes instead of ending the text.
  struct Cas {
    const char* nom;
    std::string_view octets;
    bool utf8;
  } cas[] = {
      {"vide", ""sv, true},
      {"ASCII, octet nul compris", "a\0b\x7F"sv, true},
      {"texte mêlé", "Fête €100 — 富士 😀"sv, true},
      {"U+0080, plus petit sur deux octets", "\xC2\x80"sv, true},
      {"U+07FF", "\xDF\xBF"sv, true},
      {"U+0800, plus petit sur trois octets", "\xE0\xA0\x80"sv, true},
      {"U+D7FF, juste avant les demi-codets", "\xED\x9F\xBF"sv, true},
      {"U+E000, juste après", "\xEE\x80\x80"sv, true},
      {"U+FFFF, non-caractère mais bien formé", "\xEF\xBF\xBF"sv, true},
      {"U+10000, plus petit sur quatre octets", "\xF0\x90\x80\x80"sv, true},
      {"U+10FFFF, le dernier", "\xF4\x8F\xBF\xBF"sv, true},
      {"U+0000 sur deux octets (C0)", "\xC0\x80"sv, false},
      {"U+007F sur deux octets (C1)", "\xC1\xBF"sv, false},
      {"U+07FF sur trois octets", "\xE0\x9F\xBF"sv, false},
      {"U+FFFF sur quatre octets", "\xF0\x8F\xBF\xBF"sv, false},
      {"U+D800, demi-codet haut", "\xED\xA0\x80"sv, false},
      {"U+DFFF, demi-codet bas", "\xED\xBF\xBF"sv, false},
      {"paire de demi-codets (CESU-8)", "\xED\xA0\xBD\xED\xB8\x80"sv, false},
      {"U+110000", "\xF4\x90\x80\x80"sv, false},
      {"premier octet F5", "\xF5\x80\x80\x80"sv, false},
      {"cinq octets", "\xF8\x88\x80\x80\x80"sv, false},
      {"octet FF", "a\xFF"sv, false},
      {"suite seule", "\x80"sv, false},
      {"suite de trop", "\xC3\xA9\xA9"sv, false},
      {"coupé après le premier octet", "\xC3"sv, false},
      {"coupé au milieu de trois", "\xE2\x82"sv, false},
      {"coupé au milieu de quatre", "\xF0\x9F\x98"sv, false},
      {"coupé puis du texte", "\xE2\x82\x41"sv, false},
      {"suite remplacée par ASCII", "\xC3\x41"sv, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Overlong forms, surrogates, values above U+10FFFF, lead bytes F5 and above, stray or missing
    // continuation bytes and truncated sequences must all be refused.
    EXPECT_EQ(est_utf8(c.octets), c.utf8);
  }
}

TEST(Encodage, EchappementHtml) {
  EXPECT_EQ(echapper_html(R"(a&b <script>"x"</script>)"),
            "a&amp;b &lt;script&gt;&quot;x&quot;&lt;/script&gt;");
  // The apostrophe is left as it is, while the double quote in the first check is escaped.
  EXPECT_EQ(echapper_html("l'été"), "l'été");
}

// base_maj and ext_maj set capitals or lower case for the base and the extension separately. Kinds
// other than JPEG get a jpg extension, because their copy is a JPEG. The page name is the
// displayed name cut at its first dot, so "vue.2.Hif" shows as "vue.2.jpg" and pages as
// "vue.html".
TEST(NomsPhotos, CasseEtNomDePage) {
  struct Cas {
    const char* fichier;
    bool base_maj, ext_maj;
    const char* affiche;
    const char* page;
  } cas[] = {
      {"img_0070.JPG", true, false, "IMG_0070.jpg", "IMG_0070.html"},
      {"Vacances.Jpg", true, false, "VACANCES.jpg", "VACANCES.html"},
      {"Vacances.Jpg", false, false, "vacances.jpg", "vacances.html"},
      {"img_0012.jpg", true, true, "IMG_0012.JPG", "IMG_0012.html"},
      {"a.b.jpg", false, false, "a.b.jpg", "a.html"},
      {"Été à la mer.jpg", true, true, "ÉTÉ À LA MER.JPG", "ÉTÉ À LA MER.html"},
      {"ŒUVRE.JPEG", false, false, "œuvre.jpeg", "œuvre.html"},
      // A HEIF photo is published as the JPEG its copy is.
      {"IMG_0001.HEIC", true, true, "IMG_0001.JPG", "IMG_0001.html"},
      {"IMG_0001.HEIC", true, false, "IMG_0001.jpg", "IMG_0001.html"},
      {"vue.heif", false, true, "vue.JPG", "vue.html"},
      {"vue.2.Hif", false, false, "vue.2.jpg", "vue.html"},
      {"heic.jpg", false, false, "heic.jpg", "heic.html"},
      // So is every other kind of photo, and a video's poster.
      {"Capture.png", true, true, "CAPTURE.JPG", "CAPTURE.html"},
      {"Capture.PNG", false, false, "capture.jpg", "capture.html"},
      {"a.webp", false, true, "a.JPG", "a.html"},
      {"a.AVIF", false, true, "a.JPG", "a.html"},
      {"a.gif", false, false, "a.jpg", "a.html"},
      {"vieux.3gp", false, true, "vieux.JPG", "vieux.html"},
      {"vieux.3G2", false, false, "vieux.jpg", "vieux.html"},
      // A PNG named .jpeg keeps its name: its copy is a JPEG.
      {"png.jpeg", false, false, "png.jpeg", "png.html"},
      {"a.png.txt", false, false, "a.png.txt", "a.html"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    // nom_page is given the displayed name, not the file name, so its case follows the chosen
    // settings.
    const std::string affiche = nom_affiche(c.fichier, c.base_maj, c.ext_maj);
    EXPECT_EQ(affiche, c.affiche);
    EXPECT_EQ(nom_page(affiche), c.page);
  }
}

TEST(NomsPhotos, ListeDesPhotosTriee) {
  // Extensions match in any case. Only the last extension counts, so "a.b.Jpg" is a photo.
  for (const char* nom : {"a.jpg", "a.JPEG", "a.b.Jpg", "a.heic", "A.HEIC", "a.Heif", "a.HIF",
                          "a.png", "a.PNG", "a.WebP", "a.avif", "a.AVIF", "a.gif", "a.Gif"}) {
    EXPECT_TRUE(est_nom_photo(nom)) << nom;
    EXPECT_TRUE(est_nom_media(nom)) << nom;
  }
  // A name with nothing before the dot-less extension, a trailing suffix or a longer extension is
  // not a photo. ".3gp" is a video, not a photo.
  for (const char* nom : {"a.jpg.txt", "jpg", "heic", "a.heics", "png", "a.png~", "a.apng", "a.mov",
                          "a.heic~", "a.tif", "a.3gp"}) {
    EXPECT_FALSE(est_nom_photo(nom)) << nom;
  }
  for (const char* nom : {"a.mp4", "a.MOV", "a.b.M4v", "a.3gp", "a.3GP", "a.3g2"}) {
    EXPECT_TRUE(est_nom_video(nom)) << nom;
    EXPECT_TRUE(est_nom_media(nom)) << nom;
  }
  for (const char* nom : {"mov", "a.mp4.part", "a.mpg", "a.jpg", "a.3gpp", "a.png", "3gp"}) {
    EXPECT_FALSE(est_nom_video(nom)) << nom;
  }
  // trier_noms puts "A.jpg" before "a.jpg" but "b.jpg" before "C.JPG", so case only decides
  // between otherwise equal names. "é.jpg" comes last.
  std::vector<std::string> noms{"b.jpg", "A.jpg", "a.jpg", "C.JPG", "é.jpg"};
  trier_noms(noms);
  EXPECT_EQ(noms, (std::vector<std::string>{"A.jpg", "a.jpg", "b.jpg", "C.JPG", "é.jpg"}));
}

// The announcement adds "dans « dossier »" only for a non-empty folder. It names the other kinds
// after the photo count and appends the Live Photo sentence with the given hint in parentheses.
TEST(NomsPhotos, AnnonceDesPhotosTrouvees) {
  const struct {
    std::size_t photos, videos, live;
    const char* dossier;
    const char* texte;
    GenresPhotos genres = {};
  } cas[] = {
      {0, 0, 0, "/p/", "Aucune photo ni aucune vidéo dans « /p/ »."},
      {1, 0, 0, "/p/", "1 photo trouvée dans « /p/ »."},
      {12, 0, 0, "/p/", "12 photos trouvées dans « /p/ »."},
      {2, 0, 0, "", "2 photos trouvées."},
      {0, 1, 0, "", "1 vidéo trouvée."},
      {1, 1, 0, "", "1 photo et 1 vidéo trouvées."},
      {12, 3, 0, "/p/", "12 photos et 3 vidéos trouvées dans « /p/ »."},
      {2, 0, 1, "", "2 photos trouvées. 1 vidéo de Live Photo n'est pas publiée (comment)."},
      {2, 1, 2, "",
       "2 photos et 1 vidéo trouvées. 2 vidéos de Live Photos ne sont pas publiées (comment)."},
      // The kinds other than JPEG and HEIF are named, in one order, joined as French joins them.
      {12, 2, 0, "/p/", "12 photos (dont 3 PNG) et 2 vidéos trouvées dans « /p/ ».", {3, 0, 0, 0}},
      {1, 0, 0, "", "1 photo (dont 1 GIF) trouvée.", {0, 0, 0, 1}},
      {9, 0, 0, "", "9 photos (dont 3 PNG et 1 WebP) trouvées.", {3, 1, 0, 0}},
      {9,
       1,
       1,
       "",
       "9 photos (dont 1 PNG, 2 WebP, 3 AVIF et 1 GIF) et 1 vidéo trouvées. 1 vidéo de Live Photo "
       "n'est pas publiée (comment).",
       {1, 2, 3, 1}},
      {4, 0, 0, "", "4 photos (dont 2 AVIF et 2 GIF) trouvées.", {0, 0, 2, 2}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    Inventaire inv;
    inv.nb_photos = c.photos;
    inv.nb_videos = c.videos;
    inv.genres = c.genres;
    // The Live Photo sentence depends here only on how many entries inv.live holds; every entry
    // has the same name.
    inv.live.assign(c.live, "x.mov");
    EXPECT_EQ(annonce_photos_trouvees(inv, c.dossier, "comment"), c.texte);
  }
}

TEST(Reglages, NormalisationsDuDebutDeRealisation) {
  struct Cas {
    const char* texte;
    int miniatures;
  } cas[] = {{"2", 4}, {"100", 32}, {"abc", 4}, {" 12", 12}, {"", 4}, {"32", 32}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(normaliser_nb_miniatures(c.texte), c.miniatures);
  }
  // The title size comes back with a leading space, and values above 7 become " 7": "9" gives "
  // 7".
  EXPECT_EQ(normaliser_taille_titre("7"), " 7");
  EXPECT_EQ(normaliser_taille_titre(" 3"), " 3");
  EXPECT_EQ(normaliser_taille_titre("9"), " 7");
  EXPECT_EQ(sans_blancs("  Mon album  "), "Mon album");
  // Trimming removes blanks only: a tab stays.
  EXPECT_EQ(sans_blancs("  \tMon album\t  "), "\tMon album\t");
}

}  // namespace
}  // namespace galerion
