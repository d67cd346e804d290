// SPDX-License-Identifier: GPL-3.0-or-later
// The run's process pool with videos: the command line it gives the resizer (web version,
// play mark), and the progress lines, told as they come and kept out of the report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/pool_processus.h"
#include "tests/aides/clips_video.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

struct Rapport {
  std::vector<int> avancement;
  std::vector<std::string> raisons;
  std::vector<std::string> avertissements;
  int terminees = 0;
};

void suivre(ResizerPool& pool, Rapport& r) {
  pool.si_avancement([&r](const TacheImage&, int p) { r.avancement.push_back(p); });
  pool.si_terminee([&r](const TacheImage&, const EchecImage* e, const std::vector<std::string>& a) {
    ++r.terminees;
    if (e != nullptr) r.raisons.push_back(e->raison);
    r.avertissements.insert(r.avertissements.end(), a.begin(), a.end());
  });
}

// A stand-in resizer: writes down its arguments, then reports progress in pieces (a line cut
// in two writes, lines that only look like progress), warns, and fails.
constexpr const char* k_script = R"~(#!/bin/sh
printf '%s\n' "$@" > "$(dirname "$0")/arguments"
printf 'cresizer : avancement : 0\ncresizer : avance' >&2
sleep 0.1
printf 'ment : 42\n' >&2
echo "cresizer : attention : « $4 » : profil de couleur illisible" >&2
echo "cresizer : avancement : 1000" >&2
echo "cresizer : avancement : 100" >&2
printf "cresizer : impossible de convertir la vidéo « %s »" "$4" >&2
exit 1
)~";

TEST(PoolVideo, RelaieLAvancementHorsDuRapport) {
  test::DossierTemporaire d;
  test::ecrire_fichier(d / "cresizer", k_script);
  fs::permissions(d / "cresizer", fs::perms::owner_all);
  auto pool = creer_pool_processus(d / "cresizer", 1);
  Rapport r;
  suivre(*pool, r);
  TacheImage t{"/a b/clip.mov",
               {{640, "/s/jpeg/clip.jpg"}, {160, "/s/v/clip.jpg", true}},
               "/s/videos/clip.mp4"};
  ASSERT_TRUE(pool->soumettre(t).ok());
  pool->attendre_tout();
  EXPECT_EQ(test::lire_fichier(d / "arguments"),
            "--video\n/s/videos/clip.mp4\n640\n/a b/clip.mov\n"
            "/s/jpeg/clip.jpg\n160:lecture\n/s/v/clip.jpg\n");
  EXPECT_EQ(r.avancement, (std::vector<int>{0, 42, 100}));
  EXPECT_EQ(
      r.avertissements,
      (std::vector<std::string>{"Attention : « /a b/clip.mov » : profil de couleur illisible"}));
  // What is not a progress line stays in the report; the last line needs no line end.
  EXPECT_EQ(r.raisons, (std::vector<std::string>{
                           "cresizer : avancement : 1000\n"
                           "cresizer : impossible de convertir la vidéo « /a b/clip.mov »"}));

  // A video whose copies are all up to date: the web version alone.
  TacheImage seule{"/a b/clip.mov", {}, "/s/videos/clip.mp4"};
  ASSERT_TRUE(pool->soumettre(seule).ok());
  pool->attendre_tout();
  EXPECT_EQ(test::lire_fichier(d / "arguments"), "--video\n/s/videos/clip.mp4\n/a b/clip.mov\n");
}

TEST(PoolVideo, LeVraiCresizerFaitLaVideoEtSesCopies) {
  test::DossierTemporaire d;
  const fs::path clip = d / "clip.mp4";
  test::ffmpeg(
      "-f lavfi -i testsrc2=s=320x240:d=2 -c:v libx264 -preset ultrafast "
      "-pix_fmt yuv420p " +
      clip.string());
  if (HasFatalFailure()) return;
  auto pool = creer_pool_processus(CRESIZER_PATH, 1);
  Rapport r;
  suivre(*pool, r);
  ASSERT_TRUE(
      pool->soumettre(
              {clip, {{640, d / "affiche.jpg"}, {120, d / "vignette.jpg", true}}, d / "web.mp4"})
          .ok());
  pool->attendre_tout();
  EXPECT_EQ(r.terminees, 1);
  EXPECT_TRUE(r.raisons.empty()) << r.raisons.front();
  EXPECT_TRUE(r.avertissements.empty());
  ASSERT_FALSE(r.avancement.empty());
  EXPECT_EQ(r.avancement.back(), 100);
  for (const char* f : {"affiche.jpg", "vignette.jpg", "web.mp4"}) {
    EXPECT_GT(fs::file_size(d / f), 1000u) << f;
  }
}

}  // namespace
}  // namespace galerion
