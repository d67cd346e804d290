// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/resume_bilan.h"

#include <gtest/gtest.h>

namespace galerion {
namespace {

using Lignes = std::vector<std::string>;

// Checks how resumer_bilan turns a Bilan into a window title, terminal lines, a list of photos
// left aside with its heading, and a stop reason. It also checks how phrase_absents words the
// files missing from the site. Each case fills a Bilan field by field, calls resumer_bilan with
// and without k_indication, and compares the results whole. k_indication is the hint the Live
// Photo line quotes in parentheses when it is passed.
constexpr const char* k_indication = "--videos-live pour les publier";

// The same counts, as the window's title and as the terminal's lines.
TEST(ResumeBilan, ComptesDansLeTitreEtDansLesLignes) {
  // trouvees goes to nb_photos and publiees to nb_publiees. genres defaults to all zeros, so the
  // earlier rows leave it out. Its four counts are PNG, WebP, AVIF and GIF in that order: {0, 1,
  // 2, 0} reads "dont 1 WebP et 2 AVIF".
  const struct {
    std::size_t trouvees;
    std::size_t publiees;
    std::size_t videos;
    std::size_t live;
    const char* titre;
    Lignes lignes;
    GenresPhotos genres = {};
  } cas[] = {
      {12, 12, 0, 0, "12 photos publiées", {"12 photos sur 12 dans le site."}},
      {1, 1, 0, 0, "1 photo publiée", {"1 photo sur 1 dans le site."}},
      {14, 12, 0, 0, "12 photos publiées sur 14", {"12 photos sur 14 dans le site."}},
      {3, 0, 0, 0, "0 photo publiée sur 3", {"0 photo sur 3 dans le site."}},
      {5,
       5,
       2,
       0,
       "5 photos publiées, vidéos comprises",
       {"5 photos sur 5 dans le site, vidéos comprises (2 trouvées)."}},
      {4,
       4,
       0,
       1,
       "4 photos publiées ; 1 vidéo de Live Photo laissée de côté",
       {"4 photos sur 4 dans le site.",
        "1 vidéo de Live Photo laissée de côté (--videos-live pour les publier)."}},
      {4,
       3,
       1,
       2,
       "3 photos publiées sur 4, vidéos comprises ; 2 vidéos de Live Photos laissées de côté",
       {"3 photos sur 4 dans le site, vidéos comprises (1 trouvée).",
        "2 vidéos de Live Photos laissées de côté (--videos-live pour les publier)."}},
      // An empty folder: nothing to count in the site.
      {0, 0, 0, 0, "0 photo publiée", {}},
      // The kinds found other than JPEG and HEIF, after the count of photos found.
      {14,
       12,
       2,
       0,
       "12 photos publiées sur 14 (dont 3 PNG), vidéos comprises",
       {"12 photos sur 14 (dont 3 PNG) dans le site, vidéos comprises (2 trouvées)."},
       {3, 0, 0, 0}},
      {5,
       5,
       0,
       0,
       "5 photos publiées (dont 1 WebP et 2 AVIF)",
       {"5 photos sur 5 (dont 1 WebP et 2 AVIF) dans le site."},
       {0, 1, 2, 0}},
  };
  // SCOPED_TRACE names the failing row by its expected title.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.titre);
    Bilan b;
    // reussi is true only when every photo found was published. For example, 14 found and 12
    // published leaves it false, and both title and line then end their count on "sur 14".
    b.reussi = c.trouvees == c.publiees;
    b.nb_photos = c.trouvees;
    b.nb_publiees = c.publiees;
    b.nb_videos = c.videos;
    b.nb_live = c.live;
    b.genres = c.genres;
    const ResumeBilan r = resumer_bilan(b, k_indication);
    EXPECT_EQ(r.titre, c.titre);
    EXPECT_EQ(r.lignes, c.lignes);
    // The title is checked again without the hint. Only the terminal lines quote it, so the title
    // must not change.
    EXPECT_EQ(resumer_bilan(b).titre, c.titre);
  }
  // Without anything that publishes them, the Live Photo line ends on its count.
  Bilan b;
  // A default Bilan with only nb_live set gives just the Live Photo line. As in the empty-folder
  // row, no "0 photo sur 0" line appears.
  b.nb_live = 1;
  EXPECT_EQ(resumer_bilan(b).lignes, Lignes{"1 vidéo de Live Photo laissée de côté."});
}

// Failed images are listed by base name in laissees and by full path in the terminal lines. In the
// terminal they come after the warnings and before the count, so "/photos/a b.jpg" becomes "« a
// b.jpg »" in one and "« /photos/a b.jpg »" in the other.
TEST(ResumeBilan, PhotosLaisseesParNomDansLaFenetreParCheminDansLeTerminal) {
  Bilan b;
  b.nb_photos = 3;
  b.nb_publiees = 1;
  b.message = "Pages écrites, mais 2 photos n'ont pas pu être réduites";
  b.avertissements = {"« IMG 1.jpg » devient « IMG_1.JPG »"};
  // The second failure has its third member set to true, which marks a video in phrase_absents.
  // Here it is listed exactly like the photo.
  b.echecs = {{"/photos/a b.jpg", "fichier JPEG tronqué"}, {"/photos/été.MP4", "illisible", true}};
  ResumeBilan r = resumer_bilan(b, k_indication);
  EXPECT_EQ(r.entete_laissees, "Photos laissées de côté :");
  EXPECT_EQ(r.laissees, (Lignes{"« a b.jpg » : fichier JPEG tronqué", "« été.MP4 » : illisible"}));
  // arret stays empty while failures are listed, even though reussi is false and message is set.
  EXPECT_EQ(r.arret, "");
  // The warnings come back first, so that nothing scrolled away is missed.
  EXPECT_EQ(r.lignes, (Lignes{"« IMG 1.jpg » devient « IMG_1.JPG »",
                              "Absente du site : « /photos/a b.jpg » : fichier JPEG tronqué",
                              "Absente du site : « /photos/été.MP4 » : illisible",
                              "1 photo sur 3 dans le site."}));

  // With one failure left, the heading turns singular.
  b.echecs.pop_back();
  EXPECT_EQ(resumer_bilan(b).entete_laissees, "Photo laissée de côté :");

  // Stopped before the end: the reason is the run's message.
  b.echecs.clear();
  // With no failure and reussi still false, the message becomes arret and there is no heading at
  // all.
  b.message = "Réalisation interrompue à votre demande";
  r = resumer_bilan(b);
  EXPECT_TRUE(r.laissees.empty());
  EXPECT_EQ(r.entete_laissees, "");
  EXPECT_EQ(r.arret, b.message);

  // Once the run succeeded, arret is empty even though message still holds the interruption text.
  b.reussi = true;
  b.nb_publiees = 3;
  EXPECT_EQ(resumer_bilan(b).arret, "");
}

// Each file to replace gets its own line naming its path, and no count line follows even with
// nb_photos at 4. Files listed only in etrangers add no line at all.
TEST(ResumeBilan, SansAccordDuProprietaireLesFichiersARemplacerSansCompte) {
  Bilan b;
  b.nb_photos = 4;
  b.message = "Le dossier du site contient des fichiers que Galerion n'a pas écrits";
  b.a_remplacer = {"index.html", "photos/page 01.html"};
  EXPECT_EQ(resumer_bilan(b).lignes,
            (Lignes{"Fichier que Galerion n'a pas écrit : « index.html »",
                    "Fichier que Galerion n'a pas écrit : « photos/page 01.html »"}));
  b.a_remplacer.clear();
  b.etrangers = {"notes.txt"};
  EXPECT_EQ(resumer_bilan(b).lignes, Lignes{});
}

// phrase_absents counts photos and videos separately, singular or plural, then names at most five
// files with their reasons. Any extra files become "et N autre(s)": 5 photos and 1 video name the
// five photos and end on "et 1 autre".
TEST(ResumeBilan, PhraseDesAbsentsCompteEtNommeLesCinqPremiers) {
  // The helper builds photos before videos, so the named files follow that order. Videos carry
  // true as their third member, and paths under /p/ appear by base name only.
  const auto echecs = [](int photos, int videos) {
    std::vector<EchecImage> e;
    for (int i = 1; i <= photos; ++i) e.push_back({"/p/" + std::to_string(i) + ".jpg", "r"});
    for (int i = 1; i <= videos; ++i) e.push_back({"/p/v" + std::to_string(i) + ".mp4", "f", true});
    return e;
  };
  const struct {
    int photos;
    int videos;
    const char* phrase;
  } cas[] = {
      {1, 0, "1 photo n'est pas dans le site : « 1.jpg » (r)"},
      {0, 1, "1 vidéo n'est pas dans le site : « v1.mp4 » (f)"},
      {1, 1, "1 photo et 1 vidéo ne sont pas dans le site : « 1.jpg » (r) ; « v1.mp4 » (f)"},
      {0, 2, "2 vidéos ne sont pas dans le site : « v1.mp4 » (f) ; « v2.mp4 » (f)"},
      {5, 1,
       "5 photos et 1 vidéo ne sont pas dans le site : « 1.jpg » (r) ; « 2.jpg » (r) ; "
       "« 3.jpg » (r) ; « 4.jpg » (r) ; « 5.jpg » (r) ; et 1 autre"},
      {7, 0,
       "7 photos ne sont pas dans le site : « 1.jpg » (r) ; « 2.jpg » (r) ; « 3.jpg » (r) ; "
       "« 4.jpg » (r) ; « 5.jpg » (r) ; et 2 autres"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(phrase_absents(echecs(c.photos, c.videos)), c.phrase);
  }
}

}  // namespace
}  // namespace galerion
