// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/inventaire_medias.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/temp_dir.h"

namespace galerion {
namespace {

// The first bytes of each kind of file; the rest does not matter to the inventory.
std::string ftyp(const std::string& majeure, const std::string& compatibles) {
  const std::string corps = majeure + std::string("\0\0\0\0", 4) + compatibles;
  return std::string("\0\0\0", 3) + static_cast<char>(8 + corps.size()) + "ftyp" + corps +
         std::string(32, '\0');
}
const std::string k_jpeg = "\xFF\xD8\xFF\xE0" + std::string(60, '\0');
const std::string k_png =
    "\x89PNG\r\n\x1A\n" + std::string("\0\0\0\x0DIHDR", 8) + std::string(40, '\0');
const std::string k_webp =
    "RIFF" + std::string("\x40\0\0\0", 4) + "WEBPVP8 " + std::string(40, '\0');
const std::string k_gif = "GIF89a" + std::string(40, '\0');

// Every kind is told by its content: a PNG named .jpeg or .mp4 is a PNG photo, a 3GP
// video named .jpg is a video, and the counts name the kinds found.
TEST(InventaireMedias, ChaqueFichierSelonSonContenu) {
  TempDir d;
  const struct {
    const char* nom;
    std::string contenu;
  } fichiers[] = {
      {"a.jpg", k_jpeg},
      {"b.heic", ftyp("heic", "mif1heic")},
      {"capture.png", k_png},
      {"capture2.jpeg", k_png},  // a PNG under a JPEG name
      {"c.PNG", k_png},
      {"d.webp", k_webp},
      {"e.avif", ftyp("avif", "mif1miaf")},
      {"f.GIF", k_gif},
      {"g.mp4", k_gif},  // a GIF under a video name: a photo
      {"h.3gp", ftyp("3gp5", "3gp5isom")},
      {"i.3G2", ftyp("3g2a", "3g2a")},
      {"j.jpg", ftyp("3gp4", "3gp4")},  // a 3GP under a photo name: a video
      {"k.mov", ftyp("qt  ", "qt  ")},
      {"notes.txt", k_png},  // not looked at: not a photo's name
      {"z.tif", k_jpeg},
  };
  for (const auto& f : fichiers) ecrire_fichier(d / f.nom, f.contenu);

  const auto inv = inventorier_medias(d.str(), false);
  ASSERT_TRUE(inv.ok()) << inv.error();
  const std::vector<std::string> noms{"a.jpg",  "b.heic", "c.PNG", "capture.png", "capture2.jpeg",
                                      "d.webp", "e.avif", "f.GIF", "g.mp4",       "h.3gp",
                                      "i.3G2",  "j.jpg",  "k.mov"};
  EXPECT_EQ(inv->noms, noms);
  const std::vector<bool> videos{false, false, false, false, false, false, false,
                                 false, false, true,  true,  true,  true};
  EXPECT_EQ(inv->videos, videos);
  EXPECT_EQ(inv->nb_photos, 9u);
  EXPECT_EQ(inv->nb_videos, 4u);
  EXPECT_EQ(inv->genres.png, 3u);
  EXPECT_EQ(inv->genres.webp, 1u);
  EXPECT_EQ(inv->genres.avif, 1u);
  EXPECT_EQ(inv->genres.gif, 2u);
  EXPECT_TRUE(inv->live.empty());
}

// A PNG or WebP with a MOV of the same name is a Live Photo too, as a JPEG or HEIC is; a 3GP
// of the same name is not (phones only pair a still with a MOV).
TEST(InventaireMedias, PhotoDeToutGenreAvecSonMouvement) {
  TempDir d;
  ecrire_fichier(d / "IMG_1.png", k_png);
  // A film the reader opens: its movie box follows.
  ecrire_fichier(d / "IMG_1.MOV", std::string("\0\0\0\024ftypqt  \0\0\0\0qt  \0\0\0\010moov", 28));
  ecrire_fichier(d / "IMG_2.webp", k_webp);
  ecrire_fichier(d / "IMG_2.3gp", ftyp("3gp5", "3gp5"));
  const auto inv = inventorier_medias(d.str(), false);
  ASSERT_TRUE(inv.ok()) << inv.error();
  EXPECT_EQ(inv->noms, (std::vector<std::string>{"IMG_1.png", "IMG_2.3gp", "IMG_2.webp"}));
  EXPECT_EQ(inv->live, std::vector<std::string>{"IMG_1.MOV"});
  EXPECT_EQ(inv->nb_videos, 1u);
  EXPECT_EQ(inv->genres.png, 1u);
  EXPECT_EQ(inv->genres.webp, 1u);
}

// A file too short to tell goes by its name, and the resizer says what is wrong with it.
TEST(InventaireMedias, FichierTropCourtSelonSonNom) {
  TempDir d;
  ecrire_fichier(d / "vide.png", "");
  ecrire_fichier(d / "vide.3gp", "");
  const auto inv = inventorier_medias(d.str(), false);
  ASSERT_TRUE(inv.ok()) << inv.error();
  EXPECT_EQ(inv->videos, (std::vector<bool>{true, false}));
  EXPECT_EQ(inv->genres.png, 0u);
}

}  // namespace
}  // namespace galerion
