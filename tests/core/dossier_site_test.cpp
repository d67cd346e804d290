#include "generator/dossier_site.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "generator/album_settings.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

class DossiersDeDepart : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"appli/back", "home/Images", "home/album/photos", "home/album/site"}) {
      fs::create_directories(t_ / d);
    }
  }
  std::string d(const std::string& nom) const { return t_ / nom + "/"; }
  TempDir t_;
};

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

TEST(NomDeSite, CeQuUneRealisationEcrit) {
  for (const char* nom :
       {"index.html", "page00.html", "page12.html", "page123.html", "framec07.html", "framep.html",
        "frame1.html", "back.gif", "son.mp3", "diaporama.php", "liste.dat", "titre.dat",
        "tour.html", ".galerion-Ab12Cd", "album.html"}) {
    SCOPED_TRACE(nom);
    EXPECT_TRUE(nom_de_site(nom, false));
  }
  for (const char* nom : {"notes.txt", "IMG_0001.JPG", "page1.html", "pageXX.html", "index.htm",
                          "jpeg", ".htaccess"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(nom_de_site(nom, false));
  }
  EXPECT_TRUE(nom_de_site("minia", true));
  EXPECT_FALSE(nom_de_site("vacances", true));
  EXPECT_FALSE(nom_de_site("index.html", true));
}

TEST(QuestionDossierSite, DemandeeDevantLesPhotosOuDesFichiersEtrangers) {
  TempDir t;
  const std::string photos = t / "photos";
  const std::string site = t / "site";
  fs::create_directories(photos);
  fs::create_directories(site + "/jpeg");
  ecrire_fichier(photos + "/a.jpg", "x");
  ecrire_fichier(site + "/index.html", "x");
  ecrire_fichier(site + "/page01.html", "x");

  // An empty folder, or an earlier site: nothing to ask.
  EXPECT_EQ(question_dossier_site(t / "vide-absent", photos), "");
  EXPECT_EQ(question_dossier_site(site, photos), "");

  // The photo folder itself, however it is spelled.
  const std::string q = question_dossier_site(photos + "/", t / "site/../photos");
  EXPECT_NE(q.find("« " + photos + "/ »"), std::string::npos) << q;
  EXPECT_NE(q.find("dossier des photos"), std::string::npos) << q;

  // Files that no run writes: named, three at most.
  for (const char* nom : {"z.txt", "lettre.odt", "b.doc", "a.pdf"})
    ecrire_fichier(site + "/" + nom, "");
  const std::string q2 = question_dossier_site(site, photos);
  EXPECT_NE(q2.find("« " + site + " »"), std::string::npos) << q2;
  EXPECT_NE(q2.find("4 fichiers ou dossiers"), std::string::npos) << q2;
  EXPECT_NE(q2.find("« a.pdf », « b.doc », « lettre.odt »…"), std::string::npos) << q2;
  EXPECT_EQ(fichiers_etrangers(site),
            (std::vector<std::string>{"a.pdf", "b.doc", "lettre.odt", "z.txt"}));
}

TEST(PageEntree, SelonLeFormat) {
  EXPECT_EQ(page_entree(k_format_cadres), "index.html");
  EXPECT_EQ(page_entree(k_format_sans_cadre), "page00.html");
  EXPECT_EQ(page_entree(k_format_les_deux), "index.html");
}

}  // namespace
}  // namespace galerion
