// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "publication/plan.h"
#include "publication/registre.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

using test::DossierTemporaire;
using test::ecrire_fichier;
using test::lire_fichier;

TEST(Plan, RangDEnvoiSelonLeGenreDeFichier) {
  const std::pair<const char*, Rang> cas[] = {
      {"jpeg/A.JPG", Rang::image},
      {"mini/a.jpeg", Rang::image},
      {"back.gif", Rang::image},
      {"liste.dat", Rang::donnees},
      {"son.mp3", Rang::donnees},
      {"LISEZMOI", Rang::donnees},
      {"jpeg/A.html", Rang::page},
      {"framep.html", Rang::page},
      {"diaporama.php", Rang::page},
      {"index.html", Rang::entree},
      {"page00.html", Rang::entree},
      {"sous/index.html", Rang::page},
      {"dossier.jpg/notes", Rang::donnees},
  };
  for (const auto& [nom, rang] : cas) {
    SCOPED_TRACE(nom);
    EXPECT_EQ(rang_envoi(nom), rang);
  }
}

TEST(Plan, NomTemporaireDansLeDossierDuFichier) {
  EXPECT_EQ(nom_temporaire("jpeg/A.JPG"), "jpeg/.galerion-envoi-A.JPG");
  EXPECT_EQ(nom_temporaire("index.html"), ".galerion-envoi-index.html");
  EXPECT_TRUE(est_temporaire("jpeg/.galerion-envoi-A.JPG"));
  EXPECT_FALSE(est_temporaire("jpeg/A.JPG"));
  EXPECT_FALSE(est_temporaire(".galerion-envoi/A.JPG"));
}

TEST(Plan, ComparaisonAvecLeRegistre) {
  const std::vector<FichierLocal> site = {
      {"index.html", 10, "h-index"}, {"jpeg/A.JPG", 100, "h-a"},  // unchanged
      {"jpeg/B.JPG", 100, "h-b2"},                                // other content
      {"jpeg/C.JPG", 101, "h-c"},  // other size, same hash recorded (cannot be: resend)
      {"jpeg/D.JPG", 5, "h-d"},    // new
  };
  Registre registre = {
      {"index.html", {10, "h-index"}}, {"jpeg/A.JPG", {100, "h-a"}},
      {"jpeg/B.JPG", {100, "h-b1"}},   {"jpeg/C.JPG", {100, "h-c"}},
      {"jpeg/E.JPG", {7, "h-e"}},      {"jpeg/E.html", {7, "h-e-page"}},
  };
  const Plan plan = etablir_plan(site, registre);
  std::vector<std::string> envois;
  for (const auto& f : plan.envois) envois.push_back(f.chemin);
  EXPECT_EQ(envois, (std::vector<std::string>{"jpeg/B.JPG", "jpeg/C.JPG", "jpeg/D.JPG"}));
  EXPECT_EQ(plan.suppressions, (std::vector<std::string>{"jpeg/E.html", "jpeg/E.JPG"}));
  EXPECT_EQ(plan.inchanges, 2u);
  EXPECT_EQ(plan.octets, 206u);

  // Without a record everything goes and nothing is removed.
  const Plan premier = etablir_plan(site, {});
  EXPECT_EQ(premier.envois.size(), site.size());
  EXPECT_TRUE(premier.suppressions.empty());
  EXPECT_EQ(premier.envois.back().chemin, "index.html");
}

TEST(Plan, InventaireDuSite) {
  DossierTemporaire d;
  ecrire_fichier(d / "site/index.html", "x");
  ecrire_fichier(d / "site/jpeg/Mon image.JPG", "abc");
  ecrire_fichier(d / "site/jpeg/.galerion-envoi-vieux.JPG", "reste");
  // The run's record of its own files stays home; a file of that name deeper is the owner's.
  ecrire_fichier(d / "site/.galerion-fichiers", "index.html");
  ecrire_fichier(d / "site/jpeg/.galerion-fichiers", "à moi");
  ecrire_fichier(d / "ailleurs.txt", "secret");
  std::filesystem::create_symlink(d / "ailleurs.txt", d / "site/lien.txt");
  std::vector<std::string> avertissements;
  const auto fichiers = inventaire_site(d / "site", avertissements);
  ASSERT_TRUE(fichiers.ok()) << fichiers.error();
  std::map<std::string, FichierLocal> par_nom;
  for (const auto& f : *fichiers) par_nom[f.chemin] = f;
  ASSERT_EQ(par_nom.size(), 3u);
  EXPECT_EQ(par_nom.count("jpeg/.galerion-fichiers"), 1u);
  EXPECT_EQ(par_nom["jpeg/Mon image.JPG"].taille, 3u);
  EXPECT_EQ(par_nom["jpeg/Mon image.JPG"].hash,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  ASSERT_EQ(avertissements.size(), 1u);
  EXPECT_NE(avertissements[0].find("« lien.txt »"), std::string::npos);

  ecrire_fichier(d / "site/a\nb.html", "x");
  avertissements.clear();
  const auto refus = inventaire_site(d / "site", avertissements);
  ASSERT_FALSE(refus.ok());
  EXPECT_NE(refus.error().find("retour à la ligne"), std::string::npos);
}

TEST(Registre, AllerRetourEtFichierAbsent) {
  DossierTemporaire d;
  const std::string chemin = d / "etat/galerion/publications/r.txt";
  const auto vide = lire_registre(chemin);
  ASSERT_TRUE(vide.ok());
  EXPECT_TRUE(vide->empty());

  const Registre registre = {
      {"jpeg/Mon image.JPG", {123, std::string(64, 'a')}},
      {"index.html", {0, std::string(64, 'b')}},
  };
  ASSERT_TRUE(ecrire_registre(chemin, registre, "sftp://marie@exemple.fr/www/").ok());
  const auto relu = lire_registre(chemin);
  ASSERT_TRUE(relu.ok()) << relu.error();
  ASSERT_EQ(relu->size(), 2u);
  EXPECT_EQ(relu->at("jpeg/Mon image.JPG").taille, 123u);
  EXPECT_EQ(relu->at("index.html").hash, std::string(64, 'b'));
  // Written through a temporary file: nothing else is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d / "etat/galerion/publications"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(Registre, UnRegistreAbimeEstSignaleAvecSonChemin) {
  DossierTemporaire d;
  const char* contenus[] = {
      "autre chose\n",
      "galerion-publication 1\nabc 12 x\n",
      "galerion-publication 1\n"
      "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA 1 x\n",
      "galerion-publication 1\n"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa -1 x\n",
      "galerion-publication 1\n"
      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 1\n",
  };
  for (const char* contenu : contenus) {
    SCOPED_TRACE(contenu);
    ecrire_fichier(d / "r.txt", contenu);
    const auto r = lire_registre(d / "r.txt");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(d / "r.txt"), std::string::npos);
  }
}

TEST(Registre, DossierDEtatXdg) {
  const char* avant = std::getenv("XDG_STATE_HOME");
  const std::string sauve = avant != nullptr ? avant : "";
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/";
  setenv("XDG_STATE_HOME", "/var/etat", 1);
  EXPECT_EQ(dossier_registres(), "/var/etat/galerion/publications/");
  // A relative value is ignored, as the base directory convention asks.
  setenv("XDG_STATE_HOME", "relatif", 1);
  setenv("HOME", "/home/marie", 1);
  EXPECT_EQ(dossier_registres(), "/home/marie/.local/state/galerion/publications/");
  setenv("HOME", home.c_str(), 1);
  if (avant != nullptr) {
    setenv("XDG_STATE_HOME", sauve.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

}  // namespace
}  // namespace galerion
