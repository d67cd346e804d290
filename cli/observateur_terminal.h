// SPDX-License-Identifier: GPL-3.0-or-later
// What galerion-cli shows of a run. On a terminal, one line that keeps being redrawn: a bar,
// the share done and the photos finished; otherwise (a log) a line every tenth of the way.
// The steps' messages ("création miniature 25") only with --detail. Messages and warnings
// go to standard error; the account at the end to standard output, but for the message of a
// run that failed, which is an error.
#pragma once

#include <cstdio>
#include <string>

#include "generator/observateur_realisation.h"

namespace galerion {

// What the command line adds where it counts the Live Photo videos it leaves out.
inline constexpr const char* k_pour_publier_live = "--videos-live pour les publier";

class ObservateurTerminal final : public RunObserver {
 public:
  // pas_par_photo: progress steps of one photo for the run's format; detail: every message.
  ObservateurTerminal(long pas_par_photo, bool detail, std::FILE* erreurs = stderr,
                      std::FILE* sortie = stdout, bool terminal = false);

  void message(const std::string& texte) override;
  void progression(long fait, long total) override;
  void avertissement(const std::string& texte) override;
  void fin(const Bilan& bilan) override;

 private:
  void effacer_ligne();
  void dessiner();

  long pas_;
  bool detail_;
  std::FILE* erreurs_;
  std::FILE* sortie_;
  bool terminal_;
  bool ligne_dessinee_ = false;
  long fait_ = 0;
  long total_ = 0;
  int dixieme_dit_ = -1;
};

}  // namespace galerion
