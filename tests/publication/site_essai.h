// SPDX-License-Identifier: GPL-3.0-or-later
// A small site with every kind of file and a publisher on the fake server; the pauses before
// new tries are noted, never slept.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fausse_connexion.h"
#include "publication/publication.h"
#include "publication/registre.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {

class Publication : public ::testing::Test {
 protected:
  void SetUp() override {
    // site_ must be set before the first ecrire, since every file is written relative to it.
    site_ = dossier_ / "site";
    ecrire("index.html", "<frameset>");
    ecrire("page00.html", "départ");
    ecrire("framep.html", "cadres");
    ecrire("jpeg/A.JPG", std::string(3000, 'a'));
    ecrire("jpeg/A.html", "page de A");
    ecrire("jpeg/B.JPG", std::string(2000, 'b'));
    ecrire("jpeg/B.html", "page de B");
    ecrire("mini/A.JPG", "mini a");
    ecrire("mini/B.JPG", "mini b");
    ecrire("liste.dat", "A\r\nB\r\n");
    ecrire("son.mp3", "ID3");
    demande_.dossier_site = site_;
    // The dereference assumes this destination always parses.
    demande_.destination = *lire_destination("sftp://marie@exemple.fr/www/");
    demande_.chemin_registre = dossier_ / "etat/publications/registre.txt";
    // The mutex guards pauses_ because several connections may reach their pause at the same time.
    // The recorded value is the pause that was asked for.
    demande_.reprises.attendre = [this](std::chrono::milliseconds pause,
                                        const std::function<bool()>& abandon) {
      {
        std::lock_guard<std::mutex> garde(verrou_pauses_);
        pauses_.push_back(pause);
      }
      // pendant_pause_ receives the abandon test, so a test can act in the middle of a wait, for
      // example by setting arret_.
      if (pendant_pause_) pendant_pause_(abandon);
    };
  }

  void ecrire(const std::string& nom, const std::string& contenu) {
    test::ecrire_fichier(site_ + "/" + nom, contenu);
  }

  // Each run gets a fresh observer and an empty pause list, so what a test checks afterwards comes
  // only from this publication.
  BilanPublication publier_sur(FausseConnexion& serveur) {
    obs_ = ObservateurMemoire();
    pauses_.clear();
    return publier(demande_, serveur, obs_, arret_);
  }

  BilanPublication publier_sur(const std::vector<Transfert*>& connexions) {
    obs_ = ObservateurMemoire();
    pauses_.clear();
    return publier(demande_, connexions, obs_, arret_);
  }

  // The dereference assumes the registry exists and reads correctly after a publication.
  Registre registre() { return *lire_registre(demande_.chemin_registre); }

  // Builds a map from each regular file's path relative to the site, with forward slashes, to its
  // content. For example, "jpeg/A.JPG" maps to 3000 'a' characters. Directories are skipped.
  std::map<std::string, std::string> site_en_memoire() {
    std::map<std::string, std::string> contenu;
    for (const auto& e : std::filesystem::recursive_directory_iterator(site_)) {
      if (e.is_regular_file()) {
        contenu[std::filesystem::relative(e.path(), site_).generic_string()] =
            test::lire_fichier(e.path().string());
      }
    }
    return contenu;
  }

  test::DossierTemporaire dossier_;
  std::string site_;
  DemandePublication demande_;
  ObservateurMemoire obs_;
  std::atomic<bool> arret_{false};
  std::mutex verrou_pauses_;
  std::vector<std::chrono::milliseconds> pauses_;
  // What happens while a connection waits to try again.
  std::function<void(const std::function<bool()>&)> pendant_pause_;
};

inline std::size_t nombre_provisoires(const std::map<std::string, std::string>& fichiers) {
  std::size_t n = 0;
  // Each name containing the marker adds one, since the bool converts to 0 or 1.
  for (const auto& [nom, _] : fichiers) n += nom.find(".galerion-envoi-") != std::string::npos;
  return n;
}

}  // namespace galerion
