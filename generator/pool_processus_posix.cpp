// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "generator/pool_processus.h"

extern char** environ;

namespace galerion {
namespace {

struct Enfant {
  pid_t pid = -1;
  int sortie_erreur = -1;  // read end of the child's stderr
  std::string ligne;       // the line being received
  std::string erreurs;     // every whole line but the progress ones
  TacheImage tache;
};

class PoolProcessus final : public ResizerPool {
 public:
  PoolProcessus(std::string programme, unsigned max_simultanes)
      : programme_(std::move(programme)), max_(max_simultanes) {}

  ~PoolProcessus() override { attendre_tout(); }

  Status soumettre(const TacheImage& tache) override {
    while (enfants_.size() >= max_) attendre(true);

    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0) {
      return echec("Impossible de lancer le redimensionneur : " + raison_systeme(errno));
    }
    std::vector<std::string> arguments{programme_};
    for (std::string& a : arguments_cresizer(tache)) arguments.push_back(std::move(a));
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
    pid_t pid = -1;
    const int erreur =
        posix_spawn(&pid, programme_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    if (erreur != 0) {
      close(tube[0]);
      return echec("Impossible de lancer le redimensionneur « " + programme_ +
                   " » : " + raison_systeme(erreur));
    }
    fcntl(tube[0], F_SETFL, O_NONBLOCK);
    enfants_.push_back(Enfant{pid, tube[0], {}, {}, tache});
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
        if (e.sortie_erreur >= 0) fds.push_back({e.sortie_erreur, POLLIN, 0});
      }
      if (!fds.empty()) poll(fds.data(), fds.size(), bloquant ? 20 : 0);
      for (auto& e : enfants_) lire_erreurs(e);

      bool une_terminee = false;
      for (auto it = enfants_.begin(); it != enfants_.end();) {
        int etat = 0;
        const pid_t r = waitpid(it->pid, &etat, WNOHANG);
        if (r == it->pid || (r < 0 && errno == ECHILD)) {
          terminer(*it, r == it->pid ? etat : -1);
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
        int etat = 0;
        const pid_t r = waitpid(enfants_.front().pid, &etat, 0);
        terminer(enfants_.front(), r == enfants_.front().pid ? etat : -1);
        enfants_.pop_front();
        return;
      }
    }
  }

  // Progress lines are told as they come and kept out of the report; the other lines are
  // kept for it. Bounded: a runaway child cannot fill the memory with its messages.
  void recevoir(Enfant& e, std::string_view octets) {
    for (char c : octets) {
      if (c != '\n') {
        if (e.ligne.size() < 16384) e.ligne += c;
        continue;
      }
      ligne_recue(e);
    }
  }

  void ligne_recue(Enfant& e) {
    if (const auto p = lire_ligne_avancement(e.ligne)) {
      if (avancement_) avancement_(e.tache, *p);
    } else if (e.erreurs.size() < 16384) {
      e.erreurs += e.ligne + "\n";
    }
    e.ligne.clear();
  }

  void lire_erreurs(Enfant& e) {
    if (e.sortie_erreur < 0) return;
    char tampon[4096];
    for (;;) {
      const ssize_t n = read(e.sortie_erreur, tampon, sizeof tampon);
      if (n > 0) {
        recevoir(e, std::string_view(tampon, static_cast<std::size_t>(n)));
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(e.sortie_erreur);
        e.sortie_erreur = -1;
      }
      return;
    }
  }

  void terminer(Enfant& e, int etat) {
    if (e.sortie_erreur >= 0) {
      fcntl(e.sortie_erreur, F_SETFL, 0);
      lire_erreurs(e);
    }
    if (!e.ligne.empty()) ligne_recue(e);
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
    if (etat == -1) {
      raison = "le redimensionneur a disparu";
    } else if (WIFSIGNALED(etat)) {
      raison = "le redimensionneur s'est arrêté brutalement (signal " +
               std::to_string(WTERMSIG(etat)) + ")";
    } else if (WEXITSTATUS(etat) != 0) {
      raison = sans_blancs(erreurs);
      while (!raison.empty() && (raison.back() == '\n' || raison.back() == '\r')) raison.pop_back();
      if (raison.empty()) {
        raison = "le redimensionneur a échoué (code " + std::to_string(WEXITSTATUS(etat)) + ")";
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
