// A server in memory behind the transfer interface: what the publisher sent, renamed and
// removed, with failures and stops planned by the test.
#pragma once

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "publication/publication.h"
#include "publication/transfert.h"

namespace galerion {

class FausseConnexion final : public Transfert {
 public:
  std::map<std::string, std::string> fichiers;   // remote path -> bytes
  std::vector<std::string> journal;              // "envoi X", "suppression X"
  std::map<std::string, IssueTransfert> echecs;  // remote final path -> failure
  std::function<void(const std::string&)> apres_envoi;
  std::function<void(const std::string&)> pendant_envoi;  // half the bytes are there

  IssueTransfert envoyer(const std::string& local, const std::string& temporaire,
                         const std::string& final, bool remplace,
                         const std::function<bool(std::uint64_t)>& avance) override {
    journal.push_back("envoi " + final);
    // The publisher's hint must be true: a final name it believes there is there.
    if (remplace != (fichiers.count(final) > 0)) indices_faux.push_back(final);
    std::ifstream f(local, std::ios::binary);
    std::string octets{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    fichiers[temporaire] = octets.substr(0, octets.size() / 2);
    if (auto it = echecs.find(final); it != echecs.end()) return it->second;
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
    if (auto it = echecs.find(chemin); it != echecs.end()) return it->second;
    if (fichiers.erase(chemin) == 0) return {NatureEchec::introuvable, "550 No such file", {}};
    return {};
  }

  std::vector<std::string> temporaires_vus;
  std::vector<std::string> indices_faux;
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
