// SPDX-License-Identifier: GPL-3.0-or-later
// Re-runs: an output made from the same photo with the same width is kept as it is; any
// change of the photo (touched, edited, replaced) or of the width makes it again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <turbojpeg.h>

#include <functional>
#include <string>

#include "tests/cresizer/outils.h"

namespace cresizer_test {
namespace {

void dater(const fs::path& p, timespec quand) {
  const timespec t[2] = {quand, quand};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
}

class Incremental : public testing::Test {
 protected:
  void SetUp() override {
    ecrire(source_, encoder_jpeg(scene(800, 600), {TJSAMP_420, 90, false}));
    const auto e = cresizer({"640", source_.string(), sortie_.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    avant_ = identite(sortie_);
  }

  DossierTemporaire d_;
  fs::path source_ = d_ / "photo.jpg";
  fs::path sortie_ = d_ / "sortie.jpg";
  Identite avant_;
};

TEST_F(Incremental, SortieAJourGardeeTelleQuelle) {
  const auto e = cresizer({"640", source_.string(), sortie_.string()});
  EXPECT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(identite(sortie_), avant_);
  // Also when asked within a start that makes other sizes of the same photo.
  const fs::path vignette = d_ / "vignette.jpg";
  const auto f = cresizer({"640", source_.string(), sortie_.string(), "160", vignette.string()});
  EXPECT_EQ(f.code, 0) << f.erreurs;
  EXPECT_EQ(identite(sortie_), avant_);
  EXPECT_EQ(entete_jpeg(vignette).largeur, 160);
}

TEST_F(Incremental, RefaiteApresToutChangement) {
  const struct {
    const char* nom;
    std::function<void(const fs::path& source, const fs::path& sortie)> changer;
    int largeur;
  } cas[] = {
      {"source touchée",
       [](const fs::path& s, const fs::path&) {
         timespec t = identite(s).modif;
         t.tv_sec -= 100;  // into the past: a future date would keep every output "older"
         dater(s, t);
       },
       640},
      {"source remplacée, même taille et même date",
       [](const fs::path& s, const fs::path&) {
         const Identite ancienne = identite(s);
         auto autre = encoder_jpeg(en_gris(scene(800, 600)), {TJSAMP_GRAY, 80, false});
         ASSERT_LT(autre.size(), fs::file_size(s));
         autre.resize(fs::file_size(s), 0);  // bytes after the end of the image are ignored
         const fs::path nouvelle = s.parent_path() / "nouvelle.jpg";
         ecrire(nouvelle, autre);
         dater(nouvelle, ancienne.modif);
         fs::rename(nouvelle, s);
       },
       640},
      {"autre largeur", [](const fs::path&, const fs::path&) {}, 500},
      {"sortie plus ancienne que la source",
       [](const fs::path& s, const fs::path& o) {
         timespec t = identite(s).modif;
         t.tv_sec -= 10;
         dater(o, t);
       },
       640},
      {"fichier étranger à la place de la sortie",
       [](const fs::path&, const fs::path& o) {
         ecrire(o, encoder_jpeg(scene(640, 480), {TJSAMP_420, 90, false}));
       },
       640},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_EQ(cresizer({"640", source_.string(), sortie_.string()}).code, 0);
    c.changer(source_, sortie_);
    const Identite changee = identite(sortie_);
    const auto e = cresizer({std::to_string(c.largeur), source_.string(), sortie_.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_NE(identite(sortie_).inode, changee.inode);
    EXPECT_EQ(entete_jpeg(sortie_).largeur, c.largeur);
    // Kept on the next start.
    const Identite refaite = identite(sortie_);
    ASSERT_EQ(cresizer({std::to_string(c.largeur), source_.string(), sortie_.string()}).code, 0);
    EXPECT_EQ(identite(sortie_), refaite);
  }
}

}  // namespace
}  // namespace cresizer_test
