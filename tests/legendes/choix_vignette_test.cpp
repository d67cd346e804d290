// SPDX-License-Identifier: GPL-3.0-or-later
// The caption window's thumbnail, as the core chooses it: which picture for which file, the
// turn of an EXIF thumbnail, the sizes; and the resizer's copy, with stand-in resizers.
#include "legendes/choix_vignette.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "legendes/copie_par_resizer.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string k_corpus = GALERION_EXIF_CORPUS "/jpeg/";
const std::string k_telephones = GALERION_PHONE_SAMPLES "/";
const std::string k_fixtures = GALERION_EXIF_FIXTURES "/";

using Grille = std::vector<std::string>;  // rows of one-letter cells

// What the window does with a Redressement, on a grid of letters: mirror, then quarters
// clockwise.
Grille appliquer(Grille g, Redressement r) {
  if (r.miroir) {
    for (auto& ligne : g) ligne.assign(ligne.rbegin(), ligne.rend());
  }
  for (int q = 0; q < r.quarts; ++q) {
    Grille tournee(g.front().size(), std::string(g.size(), ' '));
    for (std::size_t y = 0; y < g.size(); ++y) {
      for (std::size_t x = 0; x < g[y].size(); ++x) tournee[x][g.size() - 1 - y] = g[y][x];
    }
    g = std::move(tournee);
  }
  return g;
}

// The stored picture is ABC over DEF. Each EXIF orientation says where its first row and its
// first column are to be seen; the grids below are the picture so placed.
TEST(ChoixVignette, RedressementDesOrientationsExif) {
  const Grille stockee{"ABC", "DEF"};
  const struct {
    int orientation;
    Grille droite;
  } cas[] = {
      {1, {"ABC", "DEF"}},      // first row at the top, first column on the left
      {2, {"CBA", "FED"}},      // top, right
      {3, {"FED", "CBA"}},      // bottom, right
      {4, {"DEF", "ABC"}},      // bottom, left
      {5, {"AD", "BE", "CF"}},  // first row on the left, first column at the top
      {6, {"DA", "EB", "FC"}},  // right, top
      {7, {"FC", "EB", "DA"}},  // right, bottom
      {8, {"CF", "BE", "AD"}},  // left, bottom
      {0, {"ABC", "DEF"}},      // out of range: as stored
      {9, {"ABC", "DEF"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.orientation);
    EXPECT_EQ(appliquer(stockee, redressement_exif(c.orientation)), c.droite);
  }
}

TEST(ChoixVignette, Tailles) {
  using G = ChoixVignette::Genre;
  const struct {
    const char* quoi;
    G genre;
    PictureSize image, attendue;
  } cas[] = {
      {"paysage", G::photo, {4000, 3000}, {96, 72}},
      {"portrait", G::vignette_exif, {3000, 4000}, {72, 96}},
      {"arrondi vers le bas", G::photo, {97, 96}, {96, 95}},
      {"petite vignette agrandie", G::vignette_exif, {48, 36}, {96, 72}},
      {"copie qui tient gardée telle quelle", G::copie_resizer, {94, 96}, {94, 96}},
      {"petite copie gardée telle quelle", G::copie_resizer, {48, 36}, {48, 36}},
      {"copie trop haute réduite", G::copie_resizer, {96, 128}, {72, 96}},
      {"copie trop large réduite", G::copie_resizer, {200, 100}, {96, 48}},
      {"jamais moins d'un pixel", G::photo, {10000, 1}, {96, 1}},
      {"taille inconnue : la boîte", G::photo, {0, 0}, {96, 96}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    EXPECT_EQ(taille_vignette(c.genre, c.image, 96), c.attendue);
  }
}

TEST(ChoixVignette, SelonLeContenuDuFichier) {
  using G = ChoixVignette::Genre;
  // A HEIF photo under a JPEG name is still a HEIF photo.
  const fs::path dossier =
      fs::temp_directory_path() / ("galerion-vignette-" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  fs::copy_file(k_telephones + "rainbow-451x461.heic", dossier / "heif.jpg",
                fs::copy_options::overwrite_existing);
  const struct {
    std::string fichier;
    G genre;
    std::size_t octets;  // of the EXIF thumbnail
    Redressement redressement;
    int largeur_copie;
    bool marque;
  } cas[] = {
      {k_corpus + "drewnoakes__jpg__Canon_EOS_20D_2_.jpg",
       G::vignette_exif,
       3273,
       {false, 1},
       0,
       false},
      {k_corpus + "drewnoakes__jpg__Leica_T_Typ_701_.jpg",
       G::vignette_exif,
       2935,
       {false, 3},
       0,
       false},
      {k_corpus + "drewnoakes__jpg__Olympus_C40Z.jpg", G::vignette_exif, 4898, {}, 0, false},
      // Without a thumbnail, the photo: the decoder turns it by its own orientation (7 here).
      {k_corpus + "ianare__jpg__orientation__portrait_7.jpg", G::photo, 0, {}, 0, false},
      {k_fixtures + "sans_exif.jpg", G::photo, 0, {}, 0, false},
      {k_fixtures + "absent.jpg", G::photo, 0, {}, 0, false},
      // Portrait (451 × 461): asked at the width that fits the box.
      {k_telephones + "rainbow-451x461.heic", G::copie_resizer, 0, {}, 94, false},
      {(dossier / "heif.jpg").string(), G::copie_resizer, 0, {}, 94, false},
      {k_telephones + "cheers_1440x960.heic", G::copie_resizer, 0, {}, 96, false},
      {k_telephones + "with-gps.mov", G::copie_resizer, 0, {}, 96, true},
      {k_telephones + "sample.3gp", G::copie_resizer, 0, {}, 96, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    const ChoixVignette choix = choisir_vignette(c.fichier, 96);
    EXPECT_EQ(choix.genre, c.genre);
    EXPECT_EQ(choix.octets.size(), c.octets);
    if (c.octets > 0) {
      EXPECT_EQ(choix.octets[0], 0xFF);
      EXPECT_EQ(choix.octets[1], 0xD8);
    }
    EXPECT_EQ(choix.redressement, c.redressement);
    EXPECT_EQ(choix.largeur_copie, c.largeur_copie);
    EXPECT_EQ(choix.marque_lecture, c.marque);
  }
  fs::remove_all(dossier);
}

class CopieParResizer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dossier_ = fs::temp_directory_path() / ("galerion-copies-" + std::to_string(rd()));
    fs::create_directories(dossier_ / "copies");
    resizer_.programme = (dossier_ / "cresizer").string();
    resizer_.dossier = (dossier_ / "copies").string();
  }
  void TearDown() override { fs::remove_all(dossier_); }

  // A stand-in resizer: the script, then what it was given, one argument a line, in appel.txt.
  void resizer(const std::string& script) {
    std::ofstream(resizer_.programme)
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/appel.txt\"\n"
        << script;
    fs::permissions(resizer_.programme, fs::perms::owner_all);
  }

  std::vector<std::string> appel() const {
    std::ifstream f(dossier_ / "appel.txt");
    std::vector<std::string> arguments;
    for (std::string a; std::getline(f, a);) arguments.push_back(a);
    return arguments;
  }

  fs::path dossier_;
  ResizerVignettes resizer_;
};

TEST_F(CopieParResizer, LitLaCopiePuisLaRetire) {
  resizer("printf 'copie %s' \"$1\" > \"$3\"\n");
  const std::string source = (dossier_ / "$(touch pwned) 'a'.mp4").string();
  const auto copie = copie_par_resizer(resizer_, source, 96, true);
  ASSERT_TRUE(copie.has_value());
  EXPECT_EQ(std::string(copie->begin(), copie->end()), "copie 96:lecture");
  const auto arguments = appel();
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], "96:lecture");
  EXPECT_EQ(arguments[1], source);
  EXPECT_EQ(fs::path(arguments[2]).parent_path(), resizer_.dossier);
  EXPECT_EQ(fs::path(arguments[2]).extension(), ".jpg");
  EXPECT_TRUE(fs::is_empty(dossier_ / "copies"));
  EXPECT_FALSE(fs::exists(dossier_ / "pwned"));
}

TEST_F(CopieParResizer, UnCheminRelatifDevientAbsolu) {
  resizer("printf x > \"$3\"\n");
  const fs::path avant = fs::current_path();
  fs::current_path(dossier_);
  const auto copie = copie_par_resizer(resizer_, "-x/../photo.heic", 120, false);
  fs::current_path(avant);
  ASSERT_TRUE(copie.has_value());
  const auto arguments = appel();
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], "120");
  EXPECT_EQ(arguments[1], (dossier_ / "photo.heic").string());
}

TEST_F(CopieParResizer, EchecsEtArrets) {
  auto arret = std::make_shared<std::atomic<bool>>(false);
  // A resizer stopped gets SIGTERM first: its handler removes its temporary file.
  const std::string trap = "trap 'touch \"$(dirname \"$0\")/sigterm\"; exit 1' TERM\n";
  const struct {
    const char* quoi;
    std::string script;
    std::chrono::milliseconds delai;
    bool arreter;
    bool sigterm;
  } cas[] = {
      {"le resizer échoue", "printf x > \"$3\"; exit 1\n", 20s, false, false},
      {"aucune copie écrite", "exit 0\n", 20s, false, false},
      {"trop long", trap + "printf x > \"$3\"\nsleep 300 & wait\n", 300ms, false, true},
      {"la fenêtre se ferme", trap + "printf x > \"$3\"\nsleep 300 & wait\n", 20s, true, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    fs::remove(dossier_ / "sigterm");
    resizer(c.script);
    resizer_.delai = c.delai;
    arret->store(false);
    resizer_.arret = arret;
    std::thread fermeture;
    if (c.arreter) {
      fermeture = std::thread([arret] {
        std::this_thread::sleep_for(200ms);
        arret->store(true);
      });
    }
    EXPECT_FALSE(copie_par_resizer(resizer_, "/photos/a.heic", 96, false).has_value());
    if (fermeture.joinable()) fermeture.join();
    EXPECT_TRUE(fs::is_empty(dossier_ / "copies"));
    EXPECT_EQ(fs::exists(dossier_ / "sigterm"), c.sigterm);
    // Reaped: no child of this process is left, not even a finished one.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  }
  resizer_.programme = (dossier_ / "absent").string();
  EXPECT_FALSE(copie_par_resizer(resizer_, "/photos/a.heic", 96, false).has_value());
}

}  // namespace
}  // namespace galerion
