// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/observateur_terminal.h"

#include <algorithm>

#include "generator/resume_bilan.h"

namespace galerion {

// pas_ is at least 1, so the divisions that turn steps into photos never divide by zero.
ObservateurTerminal::ObservateurTerminal(long pas_par_photo, bool detail, std::FILE* erreurs,
                                         std::FILE* sortie, bool terminal)
    : pas_(std::max(1L, pas_par_photo)),
      detail_(detail),
      erreurs_(erreurs),
      sortie_(sortie),
      terminal_(terminal) {}

// "\r" returns to the start of the line and "\033[K" erases to its end; nothing is written when no
// bar is on screen.
void ObservateurTerminal::effacer_ligne() {
  if (!ligne_dessinee_) return;
  std::fputs("\r\033[K", erreurs_);
  ligne_dessinee_ = false;
}

void ObservateurTerminal::dessiner() {
  constexpr long k_largeur = 30;
  // Integer arithmetic: with fait_ 5 and total_ 20, plein is 30*5/20 = 7 marks and pourcent 25;
  // with pas_ 2 the line reads 2 photos of 10.
  const long plein = total_ > 0 ? std::clamp(k_largeur * fait_ / total_, 0L, k_largeur) : 0;
  const long pourcent = total_ > 0 ? std::clamp(100 * fait_ / total_, 0L, 100L) : 0;
  std::string barre(static_cast<std::size_t>(plein), '#');
  barre.resize(static_cast<std::size_t>(k_largeur), '-');
  std::fprintf(erreurs_, "\r\033[K[%s] %3ld %%  photos terminées : %ld sur %ld", barre.c_str(),
               pourcent, fait_ / pas_, total_ / pas_);
  std::fflush(erreurs_);
  ligne_dessinee_ = true;
}

// Without --detail the step messages are dropped; with it, the bar is erased, the message written,
// and the bar redrawn so it stays the last line.
void ObservateurTerminal::message(const std::string& texte) {
  if (!detail_) return;
  effacer_ligne();
  std::fprintf(erreurs_, "%s\n", texte.c_str());
  if (terminal_ && total_ > 0) dessiner();
}

void ObservateurTerminal::progression(long fait, long total) {
  fait_ = fait;
  total_ = total;
  if (terminal_) {
    dessiner();
    return;
  }
  // A log gets a line every tenth of the way, not one per step.
  if (total <= 0) return;
  // The tenth reached, in whole tenths: fait 25 of 100 gives 2, printed as "20 %". dixieme_dit_
  // starts at -1, so the first call prints 0 %, and a tenth is printed once however many steps
  // fall in it.
  const int dixieme = static_cast<int>(std::clamp(10 * fait / total, 0L, 10L));
  if (dixieme == dixieme_dit_) return;
  dixieme_dit_ = dixieme;
  std::fprintf(erreurs_, "Avancement : %d %% (photos terminées : %ld sur %ld)\n", dixieme * 10,
               fait / pas_, total / pas_);
}

void ObservateurTerminal::avertissement(const std::string& texte) {
  effacer_ligne();
  std::fprintf(erreurs_, "%s\n", texte.c_str());
  if (terminal_ && total_ > 0) dessiner();
}

// The bar is erased first so the account starts on a clean line.
void ObservateurTerminal::fin(const Bilan& bilan) {
  effacer_ligne();
  for (const auto& ligne : resumer_bilan(bilan, k_pour_publier_live).lignes) {
    std::fprintf(sortie_, "%s\n", ligne.c_str());
  }
  std::fflush(sortie_);
  // A failure is an error message; the closing words of a run that went well are the account's.
  std::fprintf(bilan.reussi ? sortie_ : erreurs_, "%s\n", bilan.message.c_str());
  std::fflush(bilan.reussi ? sortie_ : erreurs_);
}

}  // namespace galerion
