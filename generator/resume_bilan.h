// SPDX-License-Identifier: GPL-3.0-or-later
// What the end of a run shows: how many photos the site holds, the photos left out with
// their reason, and why the run stopped when it did not finish.
#pragma once

#include <string>
#include <vector>

#include "generator/observateur_realisation.h"

namespace galerion {

struct ResumeBilan {
  std::string titre;                  // "12 photos publiées", "12 photos publiées sur 14"
  std::vector<std::string> laissees;  // "« nom.jpg » : raison", one per photo left out
  std::string arret;                  // why the run stopped early; empty when it finished
};

ResumeBilan resumer_bilan(const Bilan& bilan);

// The run's last message when photos or videos were left out: "2 photos et 1 vidéo ne sont
// pas dans le site : " and the first few files with their reason.
std::string phrase_absents(const std::vector<EchecImage>& echecs);

}  // namespace galerion
