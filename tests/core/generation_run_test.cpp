#include "generator/generation_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "fake_pool.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

struct Journal final : RunObserver {
  void message(const std::string& texte) override { messages.push_back(texte); }
  void progression(long f, long tot) override { fait = f, total = tot; }
  void avertissement(const std::string& texte) override { avertissements.push_back(texte); }
  void fin(const Bilan& b) override { fins.push_back(b); }
  std::vector<std::string> messages, avertissements;
  std::vector<Bilan> fins;
  long fait = -1, total = -1;
};

// A program folder with the delivered files, a photo folder and an empty site folder.
struct Montage {
  Montage() {
    for (const char* f : {"index.don", "diaporama.don", "wav.don", "mp3.don", "mid.don",
                          "back/modele.gif"}) {
      ecrire_fichier(programme / f, std::string("contenu de ") + f);
    }
    for (const char* p : {"b.jpg", "A.JPG", "c.jpeg", "notes.txt"}) ecrire_fichier(photos / p, "x");
    reglages.Dir1 = photos.str();
    reglages.Dir2 = web.str();
  }

  Bilan lancer() {
    GenerationRun run(reglages, programme.str(), journal, pool);
    return run.executer();
  }

  TempDir programme, photos, web;
  AlbumSettings reglages;
  Journal journal;
  FakePool pool;
};

class Realisation : public ::testing::Test, public Montage {};

TEST_F(Realisation, FichiersSelonLeFormat) {
  struct Cas {
    int format;
    std::vector<const char*> presents, absents;
    std::vector<int> largeurs;
  } cas[] = {
      {k_format_cadres,
       {"back.gif", "jpeg/A.html", "minia", "frame1.html", "framec00.html", "framep.html",
        "index.html", "titre.dat"},
       {"mini", "page00.html", "page01.html", "son.wav", "diaporama.php"},
       {640, 120}},
      {k_format_sans_cadre,
       {"jpeg/B.html", "mini", "page00.html", "page01.html", "titre.dat"},
       {"minia", "frame1.html", "framec00.html", "framep.html", "index.html"},
       {640, 160}},
      {k_format_les_deux,
       {"jpeg/C.html", "mini", "minia", "page01.html", "framec00.html", "index.html"},
       {"page02.html"},
       {640, 160, 120}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.format);
    TempDir site;
    reglages.Dir2 = site.str();
    reglages.Option1 = k.format;
    pool = FakePool{};
    journal = Journal{};
    const Bilan bilan = lancer();
    ASSERT_TRUE(bilan.reussi) << bilan.message;
    EXPECT_EQ(bilan.message, k_message_fin);
    for (const char* f : k.presents) EXPECT_TRUE(fs::exists(site / f)) << f;
    for (const char* f : k.absents) EXPECT_FALSE(fs::exists(site / f)) << f;
    ASSERT_EQ(pool.taches.size(), 3u);  // A.JPG, b.jpg, c.jpeg; not notes.txt
    EXPECT_EQ(pool.taches[0].source, photos.str() + "A.JPG");
    std::vector<int> largeurs;
    for (const auto& s : pool.taches[0].sorties) largeurs.push_back(s.largeur);
    EXPECT_EQ(largeurs, k.largeurs);
    EXPECT_EQ(pool.taches[0].sorties[0].destination, site.str() + "jpeg/A.JPG");
    EXPECT_EQ(journal.total, pas_par_photo(k.format) * 3);
    EXPECT_EQ(journal.fait, journal.total);
  }
}

TEST_F(Realisation, MessagesDansLOrdreEtPagesEnWindows1252) {
  reglages.Option1 = k_format_les_deux;
  reglages.Option3 = k_son_wav;
  reglages.diaporama = true;
  reglages.Titre_album = "  Été 2026 — “mer” ";
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  const std::vector<std::string> reperes{
      "Création du répertoire JPEG", "Création du sous-répertoire mini",
      "création des pages miniatures ", "création des pages miniatures",
      "création fichier son ", "création cadre photo ", "création page index ",
      "création des pages photos ", "création page photo A.JPG", "création cadres diaporama ",
      "0", k_message_fin};
  std::size_t pos = 0;
  for (const auto& r : reperes) {
    auto it = std::find(journal.messages.begin() + static_cast<long>(pos), journal.messages.end(), r);
    ASSERT_NE(it, journal.messages.end()) << "message manquant ou hors d'ordre : " << r;
    pos = static_cast<std::size_t>(it - journal.messages.begin());
  }
  const std::string page = lire_fichier(web / "page00.html");
  EXPECT_NE(page.find(">\xC9t\xE9 2026 \x97 \x93mer\x94<font"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 2), "\r\n");
  EXPECT_EQ(page.find('\n'), page.size() - 1);
  EXPECT_EQ(lire_fichier(web / "son.wav"), "contenu de wav.don");
  EXPECT_EQ(lire_fichier(web / "index.html"), "contenu de index.don");
  EXPECT_EQ(lire_fichier(web / "titre.dat"), " 3 \r\nA.JPG\r\nB.JPG\r\nC.JPEG\r\n");
}

TEST_F(Realisation, UnePhotoRateeNArretePasLesPages) {
  pool.echouer.insert(photos.str() + "b.jpg");
  const Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  ASSERT_EQ(bilan.echecs.size(), 1u);
  EXPECT_NE(bilan.message.find("« b.jpg »"), std::string::npos) << bilan.message;
  EXPECT_EQ(journal.messages.back(), bilan.message);
  EXPECT_TRUE(fs::exists(web / "jpeg/C.html"));
  EXPECT_TRUE(fs::exists(web / "framep.html"));
  EXPECT_EQ(journal.fait, journal.total);
}

TEST_F(Realisation, MauvaisesEntrees) {
  struct Cas {
    const char* nom;
    std::function<void(Montage&)> preparer;
    const char* dans_message;
  } cas[] = {
      {"redimensionneur absent", [](Montage& r) { r.pool.demarrage_possible = false; },
       "Impossible de lancer le redimensionneur"},
      {"modèle absent", [](Montage& r) { fs::remove(r.programme / "index.don"); },
       "index.don"},
      {"dossier de photos introuvable",
       [](Montage& r) { r.reglages.Dir1 = "/nulle/part/photos"; }, "/nulle/part/photos"},
      {"dossier sans photo",
       [](Montage& r) { r.reglages.Dir1 = r.programme / "back"; }, "aucune photo JPEG"},
      {"sortie introuvable", [](Montage& r) { r.reglages.Dir2 = "/nulle/part/site"; },
       "/nulle/part/site"},
      {"un fichier à la place du dossier jpeg",
       [](Montage& r) { ecrire_fichier(r.web / "jpeg", "x"); }, "jpeg"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Montage r;
    k.preparer(r);
    const Bilan bilan = r.lancer();
    EXPECT_FALSE(bilan.reussi);
    EXPECT_NE(bilan.message.find(k.dans_message), std::string::npos) << bilan.message;
    EXPECT_EQ(r.journal.fins.size(), 1u);
    EXPECT_EQ(r.journal.messages.back(), bilan.message);
  }
}

TEST_F(Realisation, RefuseDEcrireLesCopiesDansLeDossierDesPhotos) {
  // Photos in SITE/jpeg: the 640-pixel copies would replace them.
  TempDir site;
  ecrire_fichier(site / "jpeg/photo.jpg", "original");
  reglages.Dir1 = site / "jpeg/";
  reglages.Dir2 = site.str();
  const Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find("originaux seraient remplacés"), std::string::npos);
  EXPECT_EQ(lire_fichier(site / "jpeg/photo.jpg"), "original");
  EXPECT_FALSE(fs::exists(site / "back.gif"));
  EXPECT_TRUE(pool.taches.empty());
}

TEST_F(Realisation, DeuxPhotosDeMemeNomSontSignalees) {
  ecrire_fichier(photos / "a.jpg", "x");  // beside A.JPG: both give A.JPG and A.html
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  ASSERT_EQ(journal.avertissements.size(), 2u);
  EXPECT_NE(journal.avertissements[0].find("« A.JPG » et « a.jpg »"), std::string::npos);
  // Only the later photo writes the shared copies, as its page replaces the earlier one.
  ASSERT_EQ(pool.taches.size(), 3u);
  EXPECT_EQ(pool.taches[0].source, photos.str() + "a.jpg");
  EXPECT_EQ(journal.fait, journal.total);
}

TEST_F(Realisation, ListeDuDiaporamaDepuisLeDossierJpeg) {
  // Copies left by an earlier run are listed too; other files are not.
  ecrire_fichier(web / "jpeg/Z.jpg", "x");
  ecrire_fichier(web / "jpeg/ancien.JPEG", "x");
  ecrire_fichier(web / "jpeg/ancien.html", "x");
  reglages.diaporama = true;
  ASSERT_TRUE(lancer().reussi);
  EXPECT_EQ(lire_fichier(web / "liste.dat"), "ancien.JPEG\r\nZ.jpg\r\n");
  EXPECT_NE(std::find(journal.messages.begin(), journal.messages.end(), "2"),
            journal.messages.end());
}

TEST_F(Realisation, ArretDemandeAvantDEcrire) {
  GenerationRun run(reglages, programme.str(), journal, pool);
  run.demander_arret();
  const Bilan bilan = run.executer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find("interrompue"), std::string::npos);
}

}  // namespace
}  // namespace galerion
