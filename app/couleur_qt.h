// SPDX-License-Identifier: GPL-3.0-or-later
// Window colour values (BBGGRR) as Qt colours and back.
#pragma once

#include <QColor>
#include <cstdint>

#include "colour/conversion_couleurs.h"

namespace galerion {

inline QColor couleur_qt(std::uint32_t valeur) {
  const Rgb c = depuis_valeur_fenetre(valeur);
  return QColor(c.rouge, c.vert, c.bleu);
}

inline QColor couleur_qt(const Rgb& c) { return QColor(c.rouge, c.vert, c.bleu); }

inline std::uint32_t valeur_fenetre(const QColor& c) {
  return valeur_fenetre(Rgb{c.red(), c.green(), c.blue()});
}

}  // namespace galerion
