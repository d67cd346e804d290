// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <list>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "commun/processus.h"
#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "generator/pool_processus.h"

namespace galerion {
namespace {

struct Enfant {
  Processus processus;  // its standard error is a pipe, read for the report
  std::string erreurs;  // every whole line but the progress ones
  TacheImage tache;
};

class PoolProcessus final : public ResizerPool {
 public:
  PoolProcessus(std::string programme, unsigned max_simultanes)
      : programme_(std::move(programme)), max_(max_simultanes) {}

  ~PoolProcessus() override { attendre_tout(); }

  Status soumettre(const TacheImage& tache) override {
    while (enfants_.size() >= max_) attendre(true);

    Demarrage demarrage;
    demarrage.arguments = {programme_};
    for (std::string& a : arguments_cresizer(tache)) demarrage.arguments.push_back(std::move(a));
    demarrage.erreurs = Redirection::tube();
    // What cresizer asks for itself once it runs: its handler then removes its temporary file.
    demarrage.signal_fin_parent = SIGTERM;
    EchecDemarrage pourquoi;
    auto processus = Processus::demarrer(demarrage, &pourquoi);
    if (!processus) {
      if (pourquoi.etape == EchecDemarrage::Etape::tube) {
        return echec("Impossible de lancer le redimensionneur : " +
                     raison_systeme(pourquoi.numero));
      }
      return echec("Impossible de lancer le redimensionneur « " + programme_ +
                   " » : " + raison_systeme(pourquoi.numero));
    }
    enfants_.push_back(Enfant{std::move(processus).value(), {}, tache});
    return succes();
  }

  void recolter() override { attendre(false); }

  void attendre_tout() override {
    while (!enfants_.empty()) attendre(true);
  }

  void si_terminee(Terminee rappel) override { rappel_ = std::move(rappel); }

  void si_avancement(Avancement rappel) override { avancement_ = std::move(rappel); }

 private:
  // Reads what the children wrote, then reaps those that ended. With bloquant, returns only
  // once at least one child has ended.
  void attendre(bool bloquant) {
    for (;;) {
      std::vector<pollfd> fds;
      for (auto& e : enfants_) {
        const int fd = e.processus.descripteur(Canal::erreurs);
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
      }
      if (!fds.empty()) poll(fds.data(), fds.size(), bloquant ? 20 : 0);
      for (auto& e : enfants_) lire_erreurs(e, false);

      bool une_terminee = false;
      for (auto it = enfants_.begin(); it != enfants_.end();) {
        if (const auto fin = it->processus.attendre(std::chrono::milliseconds(0))) {
          terminer(*it, *fin);
          it = enfants_.erase(it);
          une_terminee = true;
        } else {
          ++it;
        }
      }
      if (!bloquant || une_terminee || enfants_.empty()) return;
      if (fds.empty()) {
        // Every child has closed its error output, so each is ending: wait for the first
        // one rather than poll.
        terminer(enfants_.front(), enfants_.front().processus.attendre());
        enfants_.pop_front();
        return;
      }
    }
  }

  // Progress lines are told as they come and kept out of the report; the other lines are
  // kept for it. Bounded: a runaway child cannot fill the memory with its messages.
  void ligne_recue(Enfant& e, std::string_view ligne) {
    if (const auto p = lire_ligne_avancement(ligne)) {
      if (avancement_) avancement_(e.tache, *p);
    } else if (e.erreurs.size() < 16384) {
      e.erreurs += std::string(ligne) + "\n";
    }
  }

  // Reads what is there, or with jusqu_a_la_fin everything until the child closes its end.
  void lire_erreurs(Enfant& e, bool jusqu_a_la_fin) {
    e.processus.lire_lignes(
        Canal::erreurs, [&](std::string_view ligne) { ligne_recue(e, ligne); }, jusqu_a_la_fin);
  }

  void terminer(Enfant& e, const FinProcessus& issue) {
    lire_erreurs(e, true);
    // Warnings are lines of their own, whatever the exit status; the rest is the failure.
    static const std::string k_attention = "cresizer : attention : ";
    std::vector<std::string> avertissements;
    std::string erreurs;
    std::size_t debut = 0;
    while (debut < e.erreurs.size()) {
      std::size_t fin = e.erreurs.find('\n', debut);
      if (fin == std::string::npos) fin = e.erreurs.size();
      const std::string ligne = e.erreurs.substr(debut, fin - debut);
      if (ligne.rfind(k_attention, 0) == 0) {
        avertissements.push_back("Attention : " + ligne.substr(k_attention.size()));
      } else {
        erreurs += ligne + "\n";
      }
      debut = fin + 1;
    }
    std::string raison;
    if (issue.disparu) {
      raison = "le redimensionneur a disparu";
    } else if (issue.signal() != 0) {
      raison = "le redimensionneur s'est arrêté brutalement (signal " +
               std::to_string(issue.signal()) + ")";
    } else if (issue.code() != 0) {
      raison = sans_blancs(erreurs);
      while (!raison.empty() && (raison.back() == '\n' || raison.back() == '\r')) raison.pop_back();
      if (raison.empty()) {
        raison = "le redimensionneur a échoué (code " + std::to_string(issue.code()) + ")";
      }
    } else {
      for (const auto& s : e.tache.sorties) {
        struct stat st {};
        if (stat(s.destination.c_str(), &st) != 0) {
          raison = "aucune image produite : « " + s.destination + " »";
          break;
        }
      }
      struct stat st {};
      if (raison.empty() && !e.tache.video.empty() && stat(e.tache.video.c_str(), &st) != 0) {
        raison = "aucune vidéo produite : « " + e.tache.video + " »";
      }
    }
    if (rappel_) {
      if (raison.empty()) {
        rappel_(e.tache, nullptr, avertissements);
      } else {
        const EchecImage echec_image{e.tache.source, raison, !e.tache.video.empty()};
        rappel_(e.tache, &echec_image, avertissements);
      }
    }
  }

  std::string programme_;
  std::size_t max_;
  std::list<Enfant> enfants_;
  Terminee rappel_;
  Avancement avancement_;
};

}  // namespace

std::unique_ptr<ResizerPool> creer_pool_processus(std::string programme, unsigned max_simultanes) {
  if (max_simultanes == 0) max_simultanes = std::max(1u, std::thread::hardware_concurrency());
  return std::make_unique<PoolProcessus>(std::move(programme), max_simultanes);
}

}  // namespace galerion
