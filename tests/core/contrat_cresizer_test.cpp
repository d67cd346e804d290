// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/contrat_cresizer.h"

#include <gtest/gtest.h>

namespace galerion {
namespace {

// Builds views over the strings in a, so the views stay valid only while a lives; every call below
// passes k.ligne, which outlives the parse.
std::vector<std::string_view> vues(const std::vector<std::string>& a) {
  return {a.begin(), a.end()};
}

// Outputs are compared position by position, so a parse that kept every output but changed their
// order fails. This also checks the width, destination and reading mark of each output, not just
// how many there are.
bool egales(const TacheImage& a, const TacheImage& b) {
  if (a.source != b.source || a.video != b.video || a.fond != b.fond ||
      a.sorties.size() != b.sorties.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.sorties.size(); ++i) {
    const auto &x = a.sorties[i], &y = b.sorties[i];
    if (x.largeur != y.largeur || x.destination != y.destination ||
        x.marque_lecture != y.marque_lecture) {
      return false;
    }
  }
  return true;
}

// Each case checks both directions: arguments_cresizer must give exactly the listed line, and
// lire_arguments_cresizer must read that line back into an equal task. The layout the cases show
// is an optional --fond with six hex digits, then an optional --video with the web version's path,
// then the first width, the source, and pairs of width and destination. A width ending in
// ":lecture" sets marque_lecture, so {160, "/s/mini/CLIP.JPG", true} is written as "160:lecture"
// followed by its path.
TEST(ContratCresizer, LaLigneDeCommandeEstLueCommeElleEstEcrite) {
  const struct {
    const char* cas;
    TacheImage tache;
    std::vector<std::string> ligne;
  } cas[] = {
      {"une photo, trois tailles",
       {"/p/a b.jpg",
        {{640, "/s/jpeg/A B.JPG"}, {160, "/s/mini/A B.JPG"}, {120, "/s/minia/A B.JPG"}}},
       {"640", "/p/a b.jpg", "/s/jpeg/A B.JPG", "160", "/s/mini/A B.JPG", "120",
        "/s/minia/A B.JPG"}},
      {"une vidéo, sa version web et des miniatures marquées",
       {"/p/clip.mp4",
        {{640, "/s/jpeg/CLIP.JPG"}, {160, "/s/mini/CLIP.JPG", true}},
        "/s/videos/CLIP.MP4"},
       {"--video", "/s/videos/CLIP.MP4", "640", "/p/clip.mp4", "/s/jpeg/CLIP.JPG", "160:lecture",
        "/s/mini/CLIP.JPG"}},
      {"la version web seule",
       {"/p/clip.mov", {}, "/s/videos/CLIP.MP4"},
       {"--video", "/s/videos/CLIP.MP4", "/p/clip.mov"}},
      {"des noms qui ressemblent à des options", {"--video", {{1, "-x"}}}, {"1", "--video", "-x"}},
      {"une photo sur le fond de l'album",
       {"/p/capture.png", {{640, "/s/jpeg/CAPTURE.JPG"}}, "", CouleurFond{0x0A, 0xB0, 0xFF}},
       {"--fond", "0AB0FF", "640", "/p/capture.png", "/s/jpeg/CAPTURE.JPG"}},
      {"le fond et une vidéo",
       {"/p/clip.mp4",
        {{160, "/s/mini/CLIP.JPG", true}},
        "/s/videos/CLIP.MP4",
        CouleurFond{0, 0, 0}},
       {"--fond", "000000", "--video", "/s/videos/CLIP.MP4", "160:lecture", "/p/clip.mp4",
        "/s/mini/CLIP.JPG"}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    EXPECT_EQ(arguments_cresizer(k.tache), k.ligne);
    const auto lue = lire_arguments_cresizer(vues(k.ligne));
    // ASSERT ends the whole test on a failed parse, and *lue below may only be read once lue holds
    // a task.
    ASSERT_TRUE(lue.ok()) << lue.error();
    EXPECT_TRUE(egales(*lue, k.tache));
  }
}

// Messages are matched as substrings, so each case pins only the telling part of the error. The
// usage cases cover an empty line, a width with no destination, a trailing width with no path, and
// --video or --fond with nothing after them. A width must be a whole number from 1 to 65500, so
// "0", "65501", the letter O in "64O" and "-1" in a later pair are all refused. The background
// colour must be exactly six hex digits with no leading '#'.
TEST(ContratCresizer, LignesMalFormees) {
  const struct {
    std::vector<std::string> ligne;
    const char* message;
  } cas[] = {
      {{}, "Utilisation : cresizer"},
      {{"640", "/p/a.jpg"}, "Utilisation : cresizer"},
      {{"640", "/p/a.jpg", "/s/A.JPG", "160"}, "Utilisation : cresizer"},
      {{"--video"}, "Utilisation : cresizer"},
      {{"--video", "/s/v.mp4"}, "Utilisation : cresizer"},
      {{"0", "/p/a.jpg", "/s/A.JPG"}, "largeur invalide « 0 » : un nombre entier de 1 à 65500"},
      {{"65501", "/p/a.jpg", "/s/A.JPG"}, "largeur invalide « 65501 »"},
      {{"64O", "/p/a.jpg", "/s/A.JPG"}, "largeur invalide « 64O »"},
      {{":lecture", "/p/a.jpg", "/s/A.JPG"}, "largeur invalide « :lecture »"},
      {{"640", "/p/a.jpg", "/s/A.JPG", "-1", "/s/B.JPG"}, "largeur invalide « -1 »"},
      {{"--fond", "12345", "640", "/p/a.png", "/s/A.JPG"}, "couleur de fond invalide « 12345 »"},
      {{"--fond", "12345G", "640", "/p/a.png", "/s/A.JPG"}, "couleur de fond invalide « 12345G »"},
      {{"--fond", "#FFFFFF", "640", "/p/a.png", "/s/A.JPG"}, "couleur de fond invalide"},
      {{"--fond"}, "Utilisation : cresizer"},
      {{"--fond", "FFFFFF"}, "Utilisation : cresizer"},
  };
  for (const auto& k : cas) {
    const auto lue = lire_arguments_cresizer(vues(k.ligne));
    ASSERT_FALSE(lue.ok());
    EXPECT_NE(lue.error().find(k.message), std::string::npos) << lue.error();
  }
}

// Round-trips the edge values 0 and 100, then checks that lines above 100, with no number, with a
// non-digit, without the "cresizer : " prefix, or carrying another cresizer message are all
// refused.
TEST(ContratCresizer, LignesDAvancement) {
  for (int p : {0, 7, 42, 100}) EXPECT_EQ(lire_ligne_avancement(ligne_avancement(p)), p);
  EXPECT_EQ(ligne_avancement(42), "cresizer : avancement : 42");
  for (const char* l :
       {"cresizer : avancement : 101", "cresizer : avancement : ", "cresizer : avancement : 4a",
        "cresizer : avancement : 1000", "cresizer : impossible de lire « x »", "avancement : 5"}) {
    EXPECT_FALSE(lire_ligne_avancement(l).has_value()) << l;
  }
}

}  // namespace
}  // namespace galerion
