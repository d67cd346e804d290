// SPDX-License-Identifier: GPL-3.0-or-later
// A resizer pool that runs nothing: it records the jobs and ends them when asked, as
// succeeded or failed, so the run's pages and bookkeeping can be checked without images.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generator/pool_redimensionneur.h"

namespace galerion {

class FakePool final : public ResizerPool {
 public:
  Status soumettre(const TacheImage& tache) override {
    if (!demarrage_possible) return echec("Impossible de lancer le redimensionneur « faux » : fichier introuvable");
    taches.push_back(tache);
    en_cours.push_back(tache);
    return succes();
  }
  void recolter() override {}
  void attendre_tout() override {
    for (const auto& t : en_cours) {
      if (echouer.count(t.source) != 0) {
        const EchecImage e{t.source, "cresizer : « " + t.source + " » n'est pas un fichier JPEG"};
        rappel_(t, &e, {});
      } else {
        rappel_(t, nullptr, avertir.count(t.source) != 0 ? std::vector<std::string>{avertir.at(t.source)}
                                                         : std::vector<std::string>{});
      }
    }
    en_cours.clear();
  }
  void si_terminee(Terminee rappel) override { rappel_ = std::move(rappel); }

  bool demarrage_possible = true;
  std::set<std::string> echouer;  // sources whose job fails
  std::map<std::string, std::string> avertir;  // sources whose job warns, and the warning
  std::vector<TacheImage> taches;

 private:
  std::vector<TacheImage> en_cours;
  Terminee rappel_;
};

}  // namespace galerion
