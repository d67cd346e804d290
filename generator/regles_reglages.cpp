// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/regles_reglages.h"

#include <algorithm>

#include "commun/texte.h"

namespace galerion {

std::string etendue(const RegleNombre& regle) {
  return "de " + std::to_string(regle.min) + " à " + std::to_string(regle.max);
}

std::string entre_bornes(const RegleNombre& regle) {
  const std::string u = regle.unite != nullptr ? std::string(" ") + regle.unite : "";
  return "entre " + std::to_string(regle.min) + " et " + std::to_string(regle.max) + u;
}

std::string valeurs_possibles(const RegleNombre& regle) {
  // For k_regle_miniatures this gives "un nombre entier de 4 à 32", and for
  // k_regle_duree_diaporama "un nombre de secondes de 2 à 60"; the word "entier" appears only when
  // regle.entier is set.
  const std::string u = regle.unite != nullptr ? std::string(" de ") + regle.unite : "";
  return std::string("un nombre") + (regle.entier ? " entier" : "") + u + " " + etendue(regle);
}

double borner(const RegleNombre& regle, double valeur) {
  return std::clamp(valeur, static_cast<double>(regle.min), static_cast<double>(regle.max));
}

bool nombre_admis(const RegleNombre& regle, const std::string& texte) {
  // Empty text is refused at once. For a whole number, a fourth character is refused even when it
  // is a leading zero, so "0012" fails.
  if (texte.empty() || (regle.entier && texte.size() > 3)) return false;
  // A sign or a comma fails this test: "-4" and "2,5" are refused before any reading.
  if (texte.find_first_not_of(regle.entier ? "0123456789" : "0123456789.") != std::string::npos) {
    return false;
  }
  const double v = valeur_numerique(texte);
  // Both bounds are inclusive, so "4" and "32" pass for the thumbnails.
  return v >= regle.min && v <= regle.max;
}

}  // namespace galerion
