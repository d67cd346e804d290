// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/selection_diaporama.h"

#include "commun/texte.h"
#include "generator/noms_photos.h"

namespace galerion {

SelectionDiaporama selection_diaporama(const RunContext& c) {
  SelectionDiaporama s;
  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    // Videos are skipped without a warning.
    if (c.est_video(i)) continue;
    // A photo with a control character is left out whether or not the slideshow is on; only the
    // warning depends on reglages.diaporama.
    if (!a_caractere_controle(c.photos[i])) {
      s.photos.push_back(i);
    } else if (c.reglages.diaporama) {
      s.avertissements.push_back("Attention : le nom de « " + c.photos[i] +
                                 " » contient un caractère de contrôle : la photo n'est pas "
                                 "dans le diaporama.");
    }
  }
  return s;
}

std::vector<std::string> liste_diaporama(const RunContext& c,
                                         const std::vector<std::size_t>& photos) {
  std::vector<std::string> lignes;
  // The names come from nom_affiche_de, so a non-empty noms list applies here too. Each index must
  // be valid for c.
  for (std::size_t i : photos) lignes.push_back(encoder_url(c.nom_affiche_de(i)));
  return lignes;
}

}  // namespace galerion
