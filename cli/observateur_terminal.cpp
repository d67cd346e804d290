// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/observateur_terminal.h"

#include <algorithm>

namespace galerion {

ObservateurTerminal::ObservateurTerminal(long pas_par_photo, bool detail, std::FILE* erreurs,
                                         std::FILE* sortie, bool terminal)
    : pas_(std::max(1L, pas_par_photo)),
      detail_(detail),
      erreurs_(erreurs),
      sortie_(sortie),
      terminal_(terminal) {}

void ObservateurTerminal::effacer_ligne() {
  if (!ligne_dessinee_) return;
  std::fputs("\r\033[K", erreurs_);
  ligne_dessinee_ = false;
}

void ObservateurTerminal::dessiner() {
  constexpr long k_largeur = 30;
  const long plein = total_ > 0 ? std::clamp(k_largeur * fait_ / total_, 0L, k_largeur) : 0;
  const long pourcent = total_ > 0 ? std::clamp(100 * fait_ / total_, 0L, 100L) : 0;
  std::string barre(static_cast<std::size_t>(plein), '#');
  barre.resize(static_cast<std::size_t>(k_largeur), '-');
  std::fprintf(erreurs_, "\r\033[K[%s] %3ld %%  photos terminées : %ld sur %ld", barre.c_str(),
               pourcent, fait_ / pas_, total_ / pas_);
  std::fflush(erreurs_);
  ligne_dessinee_ = true;
}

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

void ObservateurTerminal::fin(const Bilan& bilan) {
  effacer_ligne();
  std::FILE* s = sortie_;
  // The whole account at the end, warnings included, so that nothing scrolled away is missed.
  for (const auto& a : bilan.avertissements) std::fprintf(s, "%s\n", a.c_str());
  for (const auto& f : bilan.a_remplacer) {
    std::fprintf(s, "Fichier que Galerion n'a pas écrit : « %s »\n", f.c_str());
  }
  for (const auto& e : bilan.echecs) {
    std::fprintf(s, "Absente du site : « %s » : %s\n", e.photo.c_str(), e.raison.c_str());
  }
  if (bilan.nb_photos > 0 && bilan.a_remplacer.empty() && bilan.etrangers.empty()) {
    std::fprintf(s, "%zu photo%s sur %zu dans le site", bilan.nb_publiees,
                 bilan.nb_publiees > 1 ? "s" : "", bilan.nb_photos);
    if (bilan.nb_videos > 0) {
      std::fprintf(s, ", vidéos comprises (%zu trouvée%s)", bilan.nb_videos,
                   bilan.nb_videos > 1 ? "s" : "");
    }
    std::fputs(".\n", s);
  }
  if (bilan.nb_live > 0) {
    const char* pl = bilan.nb_live > 1 ? "s" : "";
    std::fprintf(
        s, "%zu vidéo%s de Live Photo%s laissée%s de côté (--videos-live pour les publier).\n",
        bilan.nb_live, pl, pl, pl);
  }
  std::fflush(s);
  // A failure is an error message; the closing words of a run that went well are the account's.
  std::fprintf(bilan.reussi ? s : erreurs_, "%s\n", bilan.message.c_str());
  std::fflush(bilan.reussi ? s : erreurs_);
}

}  // namespace galerion
