// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run, worded once: how many photos the site holds, the photos left out with
// their reason, the Live Photo videos set aside, the files the run would have to replace,
// and why the run stopped when it did not finish. The window shows it as a summary (a title,
// then details); galerion-cli prints it as lines before the run's last message. Both show
// these words as they are and only lay them out.
#pragma once

#include <string>
#include <vector>

#include "generator/observateur_realisation.h"

namespace galerion {

struct ResumeBilan {
  // The window's summary.
  std::string titre;                  // "12 photos publiées", "12 photos publiées sur 14"
  std::string arret;                  // why the run stopped early; empty when it finished
  std::string entete_laissees;        // "Photos laissées de côté :"; empty when none was
  std::vector<std::string> laissees;  // "« nom.jpg » : raison", one per photo left out
  // The terminal's account, one line each, before the run's last message: the warnings
  // again (nothing that scrolled away is missed), the files to replace, the photos left out
  // by path, how many photos the site holds, the Live Photo videos set aside.
  std::vector<std::string> lignes;
};

// pour_les_publier: what publishes the Live Photo videos set aside, in brackets after their
// count in the terminal's lines ("--videos-live pour les publier"); nothing when empty.
ResumeBilan resumer_bilan(const Bilan& bilan, const std::string& pour_les_publier = {});

// The run's last message when photos or videos were left out: "2 photos et 1 vidéo ne sont
// pas dans le site : " and the first few files with their reason.
std::string phrase_absents(const std::vector<EchecImage>& echecs);

}  // namespace galerion
