// SPDX-License-Identifier: GPL-3.0-or-later
// Readability of text on its background, as the accessibility guidelines measure it (WCAG
// 2): the relative luminance of a colour, the contrast ratio of two colours, and the shade
// of a text colour that keeps a chosen ratio with its background. Only the lightness of the
// text colour moves; its hue and saturation, and the background, stay as chosen.
#pragma once

#include "colour/conversion_couleurs.h"

namespace galerion {

// Level AA for body text.
inline constexpr double k_contraste_aa = 4.5;

// Relative luminance, 0 (black) to 1 (white), of an sRGB colour.
double luminance_relative(const Rgb& c);

// Contrast ratio of two colours: 1 (same luminance) to 21 (black on white).
double rapport_contraste(const Rgb& a, const Rgb& b);

// The text colour itself when it reaches `minimum` against `fond`; otherwise the colour of
// the same hue and saturation (HSL) whose lightness is nearest to the chosen one among those
// that reach it. Black or white always does for a minimum up to 4.58, so the result reaches
// any such minimum.
Rgb couleur_lisible(const Rgb& texte, const Rgb& fond, double minimum = k_contraste_aa);

}  // namespace galerion
