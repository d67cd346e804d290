// SPDX-License-Identifier: GPL-3.0-or-later
// Which MOV files are the motion parts of Live Photos, held back from the album: only a film
// the reader opens, beside a picture that is one by its content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/inventaire_medias.h"
#include "temp_dir.h"

namespace galerion {
namespace {

const std::string k_jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
const std::string k_heic("\0\0\0\030ftypheic\0\0\0\0mif1heic", 24);
// A QuickTime film with its movie box, and one cut before it.
const std::string k_film("\0\0\0\024ftypqt  \0\0\0\0qt  \0\0\0\010moov", 28);
const std::string k_film_sans_moov = k_film.substr(0, 20);

TEST(PartiesAnimees, SeulementUnFilmLisibleACoteDUneImage) {
  struct Cas {
    const char* nom;
    std::string photo;  // IMG.JPG's content; empty: no photo
    std::string film;   // IMG.MOV's content
    bool avec_live;
    std::vector<std::string> listes, retenus;
  } cas[] = {
      {"JPEG et son film", k_jpeg, k_film, false, {"IMG.JPG"}, {"IMG.MOV"}},
      {"HEIC sous le nom .JPG et son film", k_heic, k_film, false, {"IMG.JPG"}, {"IMG.MOV"}},
      {"parties animées demandées", k_jpeg, k_film, true, {"IMG.JPG", "IMG.MOV"}, {}},
      {"photo illisible : le film est une vidéo", "x", k_film, false, {"IMG.JPG", "IMG.MOV"}, {}},
      {"film sans moov : listé", k_jpeg, k_film_sans_moov, false, {"IMG.JPG", "IMG.MOV"}, {}},
      {"film qui n'en est pas un", k_jpeg, "pas un film", false, {"IMG.JPG", "IMG.MOV"}, {}},
      {"film seul", "", k_film, false, {"IMG.MOV"}, {}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    TempDir dossier;
    if (!k.photo.empty()) ecrire_fichier(dossier / "IMG.JPG", k.photo);
    ecrire_fichier(dossier / "IMG.MOV", k.film);
    const auto inv = inventorier_medias(dossier.str(), k.avec_live);
    ASSERT_TRUE(inv.ok()) << inv.error();
    EXPECT_EQ(inv->noms, k.listes);
    EXPECT_EQ(inv->live, k.retenus);
    EXPECT_EQ(inv->nb_photos + inv->nb_videos, k.listes.size());
  }
}

}  // namespace
}  // namespace galerion
