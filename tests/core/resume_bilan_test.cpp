// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/resume_bilan.h"

#include <gtest/gtest.h>

namespace galerion {
namespace {

TEST(ResumeBilan, NombreDePhotosPublieesAuSingulierEtAuPluriel) {
  const struct {
    std::size_t trouvees;
    std::size_t publiees;
    const char* titre;
    std::size_t videos = 0;
    std::size_t live = 0;
  } cas[] = {{12, 12, "12 photos publiées"},
             {1, 1, "1 photo publiée"},
             {14, 12, "12 photos publiées sur 14"},
             {3, 0, "0 photo publiée sur 3"},
             {5, 5, "5 photos publiées, vidéos comprises", 2},
             {4, 4, "4 photos publiées ; 1 vidéo de Live Photo laissée de côté", 0, 1},
             {4, 3, "3 photos publiées sur 4, vidéos comprises ; 2 vidéos de Live Photos "
                    "laissées de côté", 1, 2}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.titre);
    Bilan b;
    b.reussi = c.trouvees == c.publiees;
    b.nb_photos = c.trouvees;
    b.nb_publiees = c.publiees;
    b.nb_videos = c.videos;
    b.nb_live = c.live;
    EXPECT_EQ(resumer_bilan(b).titre, c.titre);
  }
}

TEST(ResumeBilan, PhotosLaisseesParNomAvecLaRaisonEtArretSeulementSansElles) {
  Bilan b;
  b.nb_photos = 3;
  b.nb_publiees = 1;
  b.message = "Pages écrites, mais 2 photos n'ont pas pu être réduites";
  b.echecs = {{"/photos/a b.jpg", "fichier JPEG tronqué"}, {"/photos/été.JPG", "illisible"}};
  ResumeBilan r = resumer_bilan(b);
  EXPECT_EQ(r.laissees, (std::vector<std::string>{"« a b.jpg » : fichier JPEG tronqué",
                                                  "« été.JPG » : illisible"}));
  EXPECT_EQ(r.arret, "");

  // Stopped before the end: the reason is the run's message.
  b.echecs.clear();
  b.message = "Réalisation interrompue à votre demande";
  r = resumer_bilan(b);
  EXPECT_TRUE(r.laissees.empty());
  EXPECT_EQ(r.arret, b.message);

  b.reussi = true;
  b.nb_publiees = 3;
  EXPECT_EQ(resumer_bilan(b).arret, "");
}

}  // namespace
}  // namespace galerion
