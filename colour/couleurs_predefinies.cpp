// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/couleurs_predefinies.h"

#include <string>

#include "colour/conversion_couleurs.h"

namespace galerion {

EffetPreset appliquer_preset(int i, ColourScheme& schema, std::uint32_t fond_text3) {
  // fond_image is cleared before the index test, so an out-of-range index leaves it false and
  // returns an empty effect.
  schema.fond_image = false;
  EffetPreset effet;
  if (i < 0 || i >= k_nb_presets) return effet;
  const ColourPreset& p = k_presets[static_cast<std::size_t>(i)];

  switch (p.apercu) {
    case ColourPreset::Apercu::couleur_du_preset:
      // Preset rows paint the preview in the row's own window value with 404040 text. The
      // fond_du_titre row copies Text3's current background and the scheme's current text colour.
      effet.picture2 = CouleursApercu{p.fond_apercu, valeur_fenetre_html(k_texte_preset)};
      break;
    case ColourPreset::Apercu::fond_du_titre:
      effet.picture2 = CouleursApercu{fond_text3, valeur_fenetre_html(schema.couleur_texte_html)};
      break;
    case ColourPreset::Apercu::inchange:
      break;
  }
  // Empty fields, as in button 10's row, leave the scheme's colour texts unchanged.
  if (!p.couleur_fond_html.empty()) schema.couleur_fond_html = std::string(p.couleur_fond_html);
  if (!p.couleur_texte_html.empty()) {
    schema.couleur_texte_html = std::string(p.couleur_texte_html);
  }
  schema.fond_image = p.fond_image;
  // Only a row with a background image turns Text3 white.
  if (p.fond_image) effet.fond_text3 = 0xFFFFFF;
  effet.montrer_editeur = p.montre_editeur;
  return effet;
}

}  // namespace galerion
