// SPDX-License-Identifier: GPL-3.0-or-later
// A site folder's disk held in memory for the housekeeping tests: its folders hold the names
// a test puts there, the lock can be refused, a chosen removal fails, and every request is
// kept in order.
#pragma once

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generator/disque_site.h"

namespace galerion {

class FauxDisque final : public DisqueSite {
 public:
  // What stands at a name: anyone's file, one of the resizer's copies, or a link.
  enum class Nature { fichier, copie, lien };

  std::optional<RefusReservation> reserver(const std::string& dossier) override {
    journal.push_back("réserver " + dossier);
    if (refus) return refus;
    reserve = true;
    return std::nullopt;
  }

  void liberer() override {
    if (reserve) journal.push_back("libérer");
    reserve = false;
  }

  std::vector<std::string> noms(const std::string& dossier) override {
    const std::string d = dossier.ends_with('/') ? dossier : dossier + "/";
    std::vector<std::string> noms;
    for (const auto& [chemin, nature] : fichiers) {
      if (chemin.starts_with(d) && chemin.find('/', d.size()) == std::string::npos) {
        noms.push_back(chemin.substr(d.size()));
      }
    }
    return noms;
  }

  bool fichier_ordinaire(const std::string& chemin) override {
    const auto it = fichiers.find(chemin);
    return it != fichiers.end() && it->second != Nature::lien;
  }

  bool copie_du_redimensionneur(const std::string& chemin) override {
    const auto it = fichiers.find(chemin);
    return it != fichiers.end() && it->second == Nature::copie;
  }

  int retirer(const std::string& chemin) override {
    journal.push_back("retirer " + chemin);
    if (++retraits_ == retrait_en_echec) return EACCES;
    return fichiers.erase(chemin) != 0 ? 0 : ENOENT;
  }

  // The paths removed, in order, failed ones included.
  std::vector<std::string> retraits() const {
    std::vector<std::string> r;
    for (const auto& j : journal) {
      if (j.starts_with("retirer ")) r.push_back(j.substr(8));
    }
    return r;
  }

  std::map<std::string, Nature> fichiers;  // full path -> what stands there
  std::optional<RefusReservation> refus;   // the answer to reserver(), when it is a refusal
  int retrait_en_echec = 0;                // the removal that fails, counted from 1 (0: none)
  bool reserve = false;
  std::vector<std::string> journal;

 private:
  int retraits_ = 0;
};

}  // namespace galerion
