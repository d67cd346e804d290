// SPDX-License-Identifier: GPL-3.0-or-later
// The images of a run are made by the separate resizer program, several at a time. One job
// per photo: the resizer decodes the photo once and writes every size the album needs
// (largest first). The pool bounds how many run at once; the run waits for all of them
// before it reports the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commun/contrat_cresizer.h"
#include "commun/resultat.h"
#include "generator/observateur_realisation.h"

namespace galerion {

class ResizerPool {
 public:
  // Called on the run's thread each time a job ends: echec is null when every output was
  // made; avertissements holds what the resizer warned of (a colour profile it could not
  // use...), in French.
  using Terminee = std::function<void(const TacheImage&, const EchecImage* echec,
                                      const std::vector<std::string>& avertissements)>;

  virtual ~ResizerPool() = default;
  // Starts the job, first waiting for a free slot. Fails only when the resizer cannot be
  // started at all (missing or not executable), which stops the run.
  virtual Status soumettre(const TacheImage& tache) = 0;
  // Collects the jobs that have ended, without waiting.
  virtual void recolter() = 0;
  // Waits for every job.
  virtual void attendre_tout() = 0;
  virtual void si_terminee(Terminee rappel) = 0;
  // Called on the run's thread while a long job (a video's encoding) goes on: how far it
  // is, 0 to 100.
  using Avancement = std::function<void(const TacheImage&, int pourcent)>;
  virtual void si_avancement(Avancement rappel) { (void)rappel; }
};

}  // namespace galerion
