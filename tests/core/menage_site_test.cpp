// SPDX-License-Identifier: GPL-3.0-or-later
// The site folder's housekeeping as the run does it, on a disk held in memory: what a run
// removes and what it leaves, a removal that fails, and the lock around it all. The same on
// a real disk is in generation_run_test.cpp.
#include "generator/menage_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commun/raison_systeme.h"
#include "faux_disque.h"
#include "generator/generation_run.h"
#include "montage_realisation.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;
using Nature = FauxDisque::Nature;

struct Pose {
  const char* chemin;  // in the site folder
  Nature nature;
  bool retire;
};

// A run's surroundings with its site folder's disk in memory.
struct SiteEnMemoire : Montage {
  Bilan lancer_sur(DisqueSite& d, RunObserver& observateur) {
    GenerationRun run(reglages, programme.str(), observateur, pool, d);
    run.accorder(accord);
    return run.executer();
  }
  Bilan lancer_sur(DisqueSite& d) { return lancer_sur(d, journal); }

  void poser(const std::vector<Pose>& poses) {
    for (const auto& p : poses) disque.fichiers[web.str() + p.chemin] = p.nature;
  }
  // What the run removed, against what the cases say it must (both as site paths).
  void verifier_retraits(const std::vector<Pose>& poses) {
    std::set<std::string> attendus, retires;
    for (const auto& p : poses) {
      if (p.retire) attendus.insert(p.chemin);
    }
    for (const auto& r : disque.retraits()) retires.insert(r.substr(web.str().size()));
    EXPECT_EQ(retires, attendus);
    EXPECT_EQ(disque.retraits().size(), retires.size()) << "un fichier retiré deux fois";
  }

  FauxDisque disque;
};

class MenageSite : public ::testing::Test, public SiteEnMemoire {};

// Default photos: A.JPG, B.JPG and C.JPEG are published; anything else is gone.
TEST_F(MenageSite, TemporairesDesDeuxFormesRetiresEtRienDAutre) {
  const std::vector<Pose> poses = {
      {".galerion-Ab12Cd", Nature::fichier, true},
      // cresizer never wrote in the site folder itself.
      {".cresizer-xY34zW", Nature::fichier, false},
      {"jpeg/.galerion-Ab12Cd", Nature::fichier, true},
      {"jpeg/.cresizer-xY34zW", Nature::fichier, true},
      {"mini/.cresizer-000000", Nature::fichier, true},
      {"minia/.galerion-zzzzzz", Nature::fichier, true},
      {"grand/.cresizer-AAAAAA", Nature::fichier, true},
      {"vignettes/.galerion-a1b2c3", Nature::fichier, true},
      {"videos/.cresizer-q1w2e3", Nature::fichier, true},
      {"videos/.galerion-q1w2e3", Nature::fichier, true},
      {"jpeg/.cresizer-long123", Nature::fichier, false},
      {"jpeg/.galerion-Ab12C", Nature::fichier, false},
      {"jpeg/.galerion-fichiers", Nature::fichier, false},
      {"jpeg/notes.txt", Nature::fichier, false},
      {"perso/.galerion-Ab12Cd", Nature::fichier, false},  // not a folder of the site's
      {"jpeg/A.JPG", Nature::copie, false},
  };
  poser(poses);
  const Bilan bilan = lancer_sur(disque);
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  verifier_retraits(poses);
}

TEST_F(MenageSite, CopiesDesPhotosOteesEtLeursPagesSeulement) {
  const std::vector<Pose> poses = {
      {"jpeg/OTEE.JPG", Nature::copie, true},
      {"jpeg/OTEE.html", Nature::fichier, true},
      // A link at a page's name is not the program's page.
      {"jpeg/LIEN.JPG", Nature::copie, true},
      {"jpeg/LIEN.html", Nature::lien, false},
      // The page of a copy gone stays when a photo still in the album gives it.
      {"jpeg/A.jpg", Nature::copie, true},
      {"jpeg/A.html", Nature::fichier, false},
      // The adaptive view goes with its 1600 copy; the 400 copy has no page of its own.
      {"grand/VIEILLE.JPG", Nature::copie, true},
      {"adaptatif/VIEILLE.html", Nature::fichier, true},
      {"vignettes/ANCIENNE.JPG", Nature::copie, true},
      {"adaptatif/ANCIENNE.html", Nature::fichier, false},
      {"mini/OTEE.JPG", Nature::copie, true},
      {"minia/OTEE.JPG", Nature::copie, true},
      {"mini/OTEE.html", Nature::fichier, false},
      // A video's web version goes by the name of its poster.
      {"videos/OTEE.MP4", Nature::copie, true},
      {"videos/B.MP4", Nature::copie, false},
      {"videos/B.JPG", Nature::copie, true},
      {"mini/A.JPG", Nature::copie, false},
      {"grand/C.JPEG", Nature::copie, false},
      // Nothing without the resizer's stamp.
      {"jpeg/MIENNE.JPG", Nature::fichier, false},
      {"jpeg/MIENNE.html", Nature::fichier, false},
  };
  poser(poses);
  const Bilan bilan = lancer_sur(disque);
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  verifier_retraits(poses);
}

// A file that will not go stays where it is: the run says nothing of it, goes on with the
// other removals and ends as if it had gone.
TEST_F(MenageSite, UnRetraitRateNArreteNiLaRealisationNiLesAutresRetraits) {
  const std::vector<Pose> poses = {
      {".galerion-Ab12Cd", Nature::fichier, true}, {"jpeg/.cresizer-xY34zW", Nature::fichier, true},
      {"jpeg/OTEE.JPG", Nature::copie, true},      {"jpeg/OTEE.html", Nature::fichier, true},
      {"videos/OTEE.MP4", Nature::copie, true},
  };
  for (int rate = 1; rate <= static_cast<int>(poses.size()); ++rate) {
    SCOPED_TRACE("retrait raté : " + std::to_string(rate));
    SiteEnMemoire m;
    m.poser(poses);
    m.disque.retrait_en_echec = rate;
    const Bilan bilan = m.lancer_sur(m.disque);
    EXPECT_TRUE(bilan.reussi) << bilan.message;
    EXPECT_EQ(bilan.message, k_message_fin);
    EXPECT_TRUE(bilan.avertissements.empty());
    EXPECT_TRUE(m.journal.avertissements.empty());
    m.verifier_retraits(poses);
    const std::string reste = m.disque.retraits().at(static_cast<std::size_t>(rate - 1));
    EXPECT_EQ(m.disque.fichiers.count(reste), 1u) << reste;
    EXPECT_EQ(m.disque.fichiers.size(), 1u);
  }
}

TEST_F(MenageSite, ReservationRefuseeAvantToutRetraitEtToutEcrit) {
  const std::string w = web.str();
  const struct {
    const char* cas;
    RefusReservation refus;
    std::string message;
  } cas[] = {
      {"une autre réalisation",
       {false, EWOULDBLOCK},
       "Une autre réalisation est en train d'écrire dans le dossier « " + w +
           " » : attendez qu'elle se termine, puis relancez."},
      {"verrou impossible",
       {false, ENOLCK},
       "Impossible de réserver le dossier des pages web « " + w + " » : " + raison_systeme(ENOLCK)},
      {"dossier illisible",
       {true, EACCES},
       "Impossible d'ouvrir le dossier des pages web « " + w + " » : " + raison_systeme(EACCES)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    FauxDisque d;
    d.fichiers[w + ".galerion-Ab12Cd"] = Nature::fichier;
    d.fichiers[w + "jpeg/OTEE.JPG"] = Nature::copie;
    d.refus = k.refus;
    const Bilan bilan = lancer_sur(d);
    EXPECT_FALSE(bilan.reussi);
    EXPECT_EQ(bilan.message, k.message);
    EXPECT_EQ(d.journal, std::vector<std::string>{"réserver " + w});
    EXPECT_TRUE(fs::is_empty(w)) << "rien n'est écrit";
    EXPECT_TRUE(pool.taches.empty());
  }
}

// The observer's end may start the next run at once (the window does): the folder is free
// by then, whether the run went well or stopped on the way.
class FinObservee final : public RunObserver {
 public:
  explicit FinObservee(const FauxDisque& d) : disque_(d) {}
  void message(const std::string&) override {}
  void progression(long, long) override {}
  void avertissement(const std::string&) override {}
  void fin(const Bilan& b) override {
    reserve_a_la_fin = disque_.reserve;
    bilan = b;
  }
  bool reserve_a_la_fin = true;
  Bilan bilan;

 private:
  const FauxDisque& disque_;
};

TEST_F(MenageSite, LeVerrouEntoureLeMenageEtEstLibreALaFin) {
  for (const bool lancement_possible : {true, false}) {
    SCOPED_TRACE(lancement_possible ? "réussie" : "redimensionneur introuvable");
    SiteEnMemoire m;
    m.poser({{".galerion-Ab12Cd", Nature::fichier, true}, {"jpeg/OTEE.JPG", Nature::copie, true}});
    m.pool.demarrage_possible = lancement_possible;
    FinObservee fin(m.disque);
    const Bilan bilan = m.lancer_sur(m.disque, fin);
    EXPECT_EQ(bilan.reussi, lancement_possible) << bilan.message;
    EXPECT_FALSE(fin.reserve_a_la_fin);
    ASSERT_GE(m.disque.journal.size(), 2u);
    EXPECT_EQ(m.disque.journal.front(), "réserver " + m.web.str());
    EXPECT_EQ(m.disque.journal.back(), "libérer");
    EXPECT_EQ(std::count(m.disque.journal.begin(), m.disque.journal.end(), "libérer"), 1);
  }
}

}  // namespace
}  // namespace galerion
