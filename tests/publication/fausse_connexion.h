// SPDX-License-Identifier: GPL-3.0-or-later
// A server in memory behind the transfer interface: what the publisher sent, renamed, listed
// and removed, with failures and stops planned by the test. A connection that breaks stays
// broken until the publisher asks for a fresh one, as a real one does.
#pragma once

#include <atomic>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "publication/publication.h"
#include "publication/transfert.h"

namespace galerion {

class FausseConnexion final : public Transfert {
 public:
  std::map<std::string, std::string> fichiers;   // remote path -> bytes
  std::vector<std::string> journal;              // "envoi X", "suppression X", "liste D"
  std::map<std::string, IssueTransfert> echecs;  // remote path -> failure, every time
  // Remote path -> failures of the next tries, one each; then the tries succeed.
  std::map<std::string, std::deque<IssueTransfert>> echecs_passagers;
  std::function<void(const std::string&)> apres_envoi;
  std::function<void(const std::string&)> pendant_envoi;  // half the bytes are there
  std::function<void(const std::string&)> apres_suppression;
  std::size_t nouvelles_connexions = 0;

  IssueTransfert envoyer(const std::string& local, const std::string& temporaire,
                         const std::string& final, bool remplace,
                         const std::function<bool(std::uint64_t)>& avance) override {
    journal.push_back("envoi " + final);
    if (casse_) return casse();
    // The publisher's hint must be true: a final name it believes there is there.
    if (remplace != (fichiers.count(final) > 0)) indices_faux.push_back(final);
    std::ifstream f(local, std::ios::binary);
    std::string octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    fichiers[temporaire] = octets.substr(0, octets.size() / 2);
    if (auto e = echec_prevu(final)) return *e;
    if (pendant_envoi) pendant_envoi(final);
    if (!avance(octets.size() / 2)) return {NatureEchec::arrete, {}, {}};
    fichiers[temporaire] = octets;
    temporaires_vus.push_back(temporaire);
    fichiers.erase(temporaire);
    fichiers[final] = octets;
    if (apres_envoi) apres_envoi(final);
    return {};
  }

  IssueTransfert supprimer(const std::string& chemin) override {
    journal.push_back("suppression " + chemin);
    if (casse_) return casse();
    if (auto e = echec_prevu(chemin)) return *e;
    if (fichiers.erase(chemin) == 0) return {NatureEchec::introuvable, "550 No such file", {}};
    if (apres_suppression) apres_suppression(chemin);
    return {};
  }

  IssueTransfert lister(const std::string& dossier, std::vector<std::string>& noms) override {
    journal.push_back("liste " + dossier);
    if (casse_) return casse();
    if (auto e = echec_prevu(dossier + "/")) return *e;
    const std::string prefixe = dossier.empty() ? "" : dossier + "/";
    bool existe = dossier.empty();
    for (const auto& [chemin, _] : fichiers) {
      if (chemin.rfind(prefixe, 0) != 0) continue;
      existe = true;
      const std::string reste = chemin.substr(prefixe.size());
      const std::size_t barre = reste.find('/');
      const std::string nom = reste.substr(0, barre);
      if (noms.empty() || noms.back() != nom) noms.push_back(nom);
    }
    if (!existe) return {NatureEchec::introuvable, "550 No such directory", {}};
    return {};
  }

  void nouvelle_connexion() override {
    casse_ = false;
    ++nouvelles_connexions;
  }

  std::vector<std::string> temporaires_vus;
  std::vector<std::string> indices_faux;

 private:
  std::optional<IssueTransfert> echec_prevu(const std::string& chemin) {
    std::optional<IssueTransfert> e;
    if (auto it = echecs.find(chemin); it != echecs.end()) e = it->second;
    if (auto it = echecs_passagers.find(chemin); !e && it != echecs_passagers.end()) {
      if (!it->second.empty()) {
        e = it->second.front();
        it->second.pop_front();
      }
    }
    // What a real connection becomes after such a failure.
    if (e && (e->nature == NatureEchec::coupure || e->nature == NatureEchec::delai)) {
      casse_ = true;
    }
    return e;
  }

  IssueTransfert casse() const { return {NatureEchec::coupure, "connexion déjà coupée", {}}; }

  bool casse_ = false;
};

class ObservateurMemoire final : public ObservateurPublication {
 public:
  std::vector<std::string> messages;
  std::vector<std::string> avertissements;
  std::vector<AvancementPublication> avancements;
  void message(const std::string& t) override { messages.push_back(t); }
  void progression(const AvancementPublication& a) override { avancements.push_back(a); }
  void avertissement(const std::string& t) override { avertissements.push_back(t); }
};

}  // namespace galerion
