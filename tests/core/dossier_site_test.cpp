// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/dossier_site.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "generator/album_settings.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Lays out, inside one temporary root, a program folder with a subfolder, a home with an Images
// folder, and an album's photos and site folders.
class DossiersDeDepart : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"appli/back", "home/Images", "home/album/photos", "home/album/site"}) {
      fs::create_directories(t_ / d);
    }
  }
  // Appends the trailing slash that dossiers_de_depart gives its results, so the paths can be
  // compared as plain strings.
  std::string d(const std::string& nom) const { return t_ / nom + "/"; }
  TempDir t_;
};

// The cases show the order of preference. The last album's folders win while they still exist.
// Otherwise photos fall back to Images and the web folder to home. The program folder, or anything
// inside it, is never chosen. For example, with "home/parti" gone, photos get home/Images and web
// gets home. With Images missing, both get home. The last case passes paths without a final slash
// and expects them back with one.
TEST_F(DossiersDeDepart, DernierAlbumSinonImagesEtMaisonJamaisLeProgramme) {
  const struct {
    const char* cas;
    std::string photos, web, images;
    std::string attendu_photos, attendu_web;
  } cas[] = {
      {"premier démarrage", "", "", d("home/Images"), d("home/Images"), d("home")},
      {"dernier album", d("home/album/photos"), d("home/album/site"), d("home/Images"),
       d("home/album/photos"), d("home/album/site")},
      {"dossiers disparus", d("home/parti"), d("home/parti2"), d("home/Images"), d("home/Images"),
       d("home")},
      {"pas de dossier Images", "", "", d("home/absent"), d("home"), d("home")},
      {"le programme, jamais", d("appli"), d("appli/back"), d("appli"), d("home"), d("home")},
      {"chemin sans barre finale", t_ / "home/album/photos", t_ / "home/album/site", "",
       d("home/album/photos"), d("home/album/site")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const DossiersDepart r = dossiers_de_depart(c.photos, c.web, c.images, d("home"), d("appli"));
    EXPECT_EQ(r.photos, c.attendu_photos);
    EXPECT_EQ(r.web, c.attendu_web);
  }
  // No home folder at all: the root.
  const DossiersDepart r = dossiers_de_depart("", "", "", "", d("appli"));
  EXPECT_EQ(r.photos, "/");
  EXPECT_EQ(r.web, "/");
}

// The accepted names show the rules: "page" needs at least two digits, so page00 and page123 pass
// while page1 fails. A ".galerion-" temporary needs its six-character tail. The second argument
// marks a folder: only folder names such as minia and videos pass then, and a file name like
// index.html fails.
TEST(NomDeSite, CeQuUneRealisationEcrit) {
  for (const char* nom :
       {"index.html", "page00.html", "page12.html", "page123.html", "framec07.html", "framep.html",
        "frame1.html", "back.gif", "son.mp3", "diaporama.php", "liste.dat", "titre.dat",
        "tour.html", ".galerion-Ab12Cd", "album.html", ".galerion-fichiers"}) {
    SCOPED_TRACE(nom);
    EXPECT_TRUE(nom_de_site(nom, false));
  }
  for (const char* nom : {"notes.txt", "IMG_0001.JPG", "page1.html", "pageXX.html", "index.htm",
                          "jpeg", ".htaccess"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(nom_de_site(nom, false));
  }
  EXPECT_TRUE(nom_de_site("minia", true));
  EXPECT_TRUE(nom_de_site("videos", true));
  EXPECT_FALSE(nom_de_site("vacances", true));
  EXPECT_FALSE(nom_de_site("index.html", true));
}

// The photos folder is recognised however it is written: with a final slash, through "..", or
// through a link. A path under it is refused even when it does not exist yet. "photos-site" is
// accepted, so the check compares whole path parts, not string prefixes. The parent of the photos
// folder is accepted too.
TEST(RefusDossierSite, JamaisLeDossierDesPhotosNiUnDossierQuiSyTrouve) {
  TempDir t;
  const std::string photos = t / "photos";
  fs::create_directories(photos + "/2024");
  fs::create_directories(t / "site");
  fs::create_directory_symlink(photos, t / "lien-photos");
  const struct {
    const char* cas;
    std::string web;
    const char* refus;  // part of the message; nullptr: accepted
  } cas[] = {
      {"le dossier des photos", photos, "est le dossier des photos"},
      {"avec une barre finale", photos + "/", "est le dossier des photos"},
      {"par un détour", t / "site/../photos", "est le dossier des photos"},
      {"par un lien", t / "lien-photos", "est le dossier des photos"},
      {"un dossier dedans", photos + "/2024", "à l'intérieur du dossier des photos"},
      {"un dossier dedans qui n'existe pas encore", photos + "/site/neuf",
       "à l'intérieur du dossier des photos"},
      {"dedans par un lien", t / "lien-photos/2024", "à l'intérieur du dossier des photos"},
      {"à côté", t / "site", nullptr},
      {"un nom qui commence pareil", t / "photos-site", nullptr},
      {"le dossier parent", t.str(), nullptr},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    const auto refus = refus_dossier_site(k.web, photos);
    if (k.refus == nullptr) {
      EXPECT_FALSE(refus.has_value()) << *refus;
      continue;
    }
    ASSERT_TRUE(refus.has_value());
    EXPECT_NE(refus->find(k.refus), std::string::npos) << *refus;
    // The message must quote web exactly as it was passed, such as "site/../photos", not its
    // resolved form.
    EXPECT_NE(refus->find("« " + k.web + " »"), std::string::npos) << *refus;
  }
}

// An empty Bilan gives an empty question. With ten foreign files, the question names the first
// eight, a through h, and then "et 2 autres" for the remaining 10 − 8. The part about replacing
// appears only once a_remplacer is filled, and the closing question then changes from writing to
// replacing.
TEST(QuestionAccordDossier, NommeLesFichiersEtDitCeQuiSeraFait) {
  Bilan bilan;
  EXPECT_EQ(question_accord_dossier("/site/", bilan), "");
  bilan.etrangers = {"a.pdf", "b.doc", "c", "d", "e", "f", "g", "h", "i", "j"};
  const std::string q = question_accord_dossier("/site/", bilan);
  EXPECT_NE(q.find("« /site/ »"), std::string::npos) << q;
  EXPECT_NE(q.find("« a.pdf », « b.doc »"), std::string::npos) << q;
  EXPECT_NE(q.find("« h » et 2 autres"), std::string::npos) << q;
  EXPECT_EQ(q.find("remplacerait"), std::string::npos) << q;
  EXPECT_NE(q.find("Écrire le site dans ce dossier ?"), std::string::npos) << q;
  bilan.a_remplacer = {"index.html", "jpeg/A.html"};
  const std::string q2 = question_accord_dossier("/site/", bilan);
  EXPECT_NE(q2.find("remplacerait ces fichiers : « index.html », « jpeg/A.html »."),
            std::string::npos)
      << q2;
  EXPECT_NE(q2.find("Remplacer ces fichiers"), std::string::npos) << q2;
}

}  // namespace
}  // namespace galerion
