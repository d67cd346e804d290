// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed colour choices of the main window (the Option2 buttons). Buttons 0 to 8 set a
// plain page background with dark grey text, button 9 ("fichier d'arrière-plan") lays the
// background image under a white page, button 10 ("couleurs personnalisées") keeps the
// colours and hands them to the colour editor. A preset only writes the ColourScheme and
// says what the window must repaint; the window paints.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "colour/schema_couleurs.h"

namespace galerion {

inline constexpr int k_nb_presets = 11;
inline constexpr int k_preset_fond_image = 9;     // "fichier d'arrière-plan"
inline constexpr int k_preset_personnalise = 10;  // "couleurs personnalisées"

// Text colour of the presets and of the preview box they paint.
inline constexpr std::string_view k_texte_preset = "404040";

// One row of the table behind Option2.
struct ColourPreset {
  enum class Apercu {
    couleur_du_preset,  // Picture2 repainted in fond_apercu with "TITRE" in 404040
    inchange,           // Picture2 left as it is
    fond_du_titre,      // Picture2 repainted in the current background of Text3
  };
  Apercu apercu;
  std::uint32_t fond_apercu;           // window value (BBGGRR), for couleur_du_preset
  std::string_view couleur_fond_html;  // empty: the scheme's text is kept
  std::string_view couleur_texte_html;
  bool fond_image;
  bool montre_editeur;
};

inline constexpr std::array<ColourPreset, k_nb_presets> k_presets = {{
    {ColourPreset::Apercu::couleur_du_preset, 0xC0C0C0, "C0C0C0", k_texte_preset, false, true},
    {ColourPreset::Apercu::couleur_du_preset, 0xFF80FF, "FF80FF", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0x80FF80, "80FF80", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0x40FFFF, "FFFF40", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0x4080FF, "FF8040", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0x4040FF, "FF4040", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0xFF8040, "4080FF", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0xC0E0FF, "FFE0C0", k_texte_preset, false, false},
    {ColourPreset::Apercu::couleur_du_preset, 0xFFFF40, "40FFFF", k_texte_preset, false, false},
    {ColourPreset::Apercu::inchange, 0, "FFFFFF", k_texte_preset, true, false},
    {ColourPreset::Apercu::fond_du_titre, 0, "", "", false, true},
}};

// Background colours (RRGGBB) of the swatches Text4 0 to 8 beside buttons 0 to 8; swatch 0
// shows its text in 404040.
inline constexpr std::array<std::string_view, 9> k_fonds_text4 = {
    "C0C0C0", "FF80FF", "80FF80", "FFFF00", "FF8000", "FF0000", "0080FF", "FFE0C0", "00FFFF"};

// Plain colours of the preview box Picture2 (window values), "TITRE" drawn at (0, 0).
struct CouleursApercu {
  std::uint32_t fond;
  std::uint32_t texte;
};

// What the main window must show after a click on Option2; maj_couleur follows in every case.
struct EffetPreset {
  std::optional<CouleursApercu> picture2;   // nullopt: Picture2 is left alone
  std::optional<std::uint32_t> fond_text3;  // new background of Text3 (window value)
  bool montrer_editeur = false;
};

// A click on Option2 element i: writes fond_image and the colour texts of the scheme.
// fond_text3 is the current background of Text3 (window value), which button 10 copies
// into the preview box. Any other index only clears fond_image.
EffetPreset appliquer_preset(int i, ColourScheme& schema, std::uint32_t fond_text3);

}  // namespace galerion
