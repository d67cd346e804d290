// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/contraste.h"

#include <algorithm>
#include <cmath>

namespace galerion {
namespace {

// sRGB transfer to linear light. The component is clamped to 0..255 and scaled to 0..1; small
// values take the straight segment and larger ones the 2.4 power curve, so 0 gives 0 and 255 gives
// 1.
double lineaire(int composante) {
  const double v = std::clamp(composante, 0, 255) / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Hue, saturation and lightness (HSL), each scaled to 0..1.
struct Tsl {
  double teinte = 0;      // 0..1
  double saturation = 0;  // 0..1
  double lumiere = 0;     // 0..1
};

Tsl vers_tsl(const Rgb& c) {
  const double r = std::clamp(c.rouge, 0, 255) / 255.0;
  const double v = std::clamp(c.vert, 0, 255) / 255.0;
  const double b = std::clamp(c.bleu, 0, 255) / 255.0;
  const double haut = std::max({r, v, b});
  const double bas = std::min({r, v, b});
  Tsl t;
  t.lumiere = (haut + bas) / 2;
  const double d = haut - bas;
  // A grey (max equals min) keeps hue and saturation at 0, which also avoids dividing by d.
  if (d == 0) return t;
  t.saturation = t.lumiere > 0.5 ? d / (2 - haut - bas) : d / (haut + bas);
  if (haut == r) {
    // Adding 6 when blue exceeds green keeps a red-dominant hue positive before the division by 6.
    // Pure red gives (0 - 0) / d + 0 = 0.
    t.teinte = (v - b) / d + (v < b ? 6 : 0);
  } else if (haut == v) {
    t.teinte = (b - r) / d + 2;
  } else {
    t.teinte = (r - v) / d + 4;
  }
  t.teinte /= 6;
  return t;
}

// t is wrapped into 0..1 once; this is enough because callers shift the hue by at most a third.
double canal(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

Rgb depuis_tsl(const Tsl& t) {
  auto octet = [](double x) {
    return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255));
  };
  if (t.saturation == 0) {
    const int g = octet(t.lumiere);
    return {g, g, g};
  }
  // Red is taken at hue + 1/3 and blue at hue - 1/3, the standard HSL-to-RGB split.
  const double q = t.lumiere < 0.5 ? t.lumiere * (1 + t.saturation)
                                   : t.lumiere + t.saturation - t.lumiere * t.saturation;
  const double p = 2 * t.lumiere - q;
  return {octet(canal(p, q, t.teinte + 1.0 / 3)), octet(canal(p, q, t.teinte)),
          octet(canal(p, q, t.teinte - 1.0 / 3))};
}

}  // namespace

double luminance_relative(const Rgb& c) {
  return 0.2126 * lineaire(c.rouge) + 0.7152 * lineaire(c.vert) + 0.0722 * lineaire(c.bleu);
}

double rapport_contraste(const Rgb& a, const Rgb& b) {
  const double la = luminance_relative(a);
  const double lb = luminance_relative(b);
  // The 0.05 added to both luminances gives white on black (1.05 / 0.05 = 21) and equal colours
  // exactly 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb couleur_lisible(const Rgb& texte, const Rgb& fond, double minimum) {
  // A colour that already reaches the minimum is returned unchanged, with no rounding through HSL.
  if (rapport_contraste(texte, fond) >= minimum) return texte;
  const Tsl depart = vers_tsl(texte);
  // Lightness steps of 1/1000 are finer than one step of an 8-bit component; each candidate
  // is judged after rounding, as the page will carry it. The ends are black and white.
  constexpr int k_pas = 1000;
  // The starting lightness is expressed in thousandths: a lightness of 0.25 gives 250.
  const int origine = static_cast<int>(std::lround(depart.lumiere * k_pas));
  for (int ecart = 1; ecart <= k_pas; ++ecart) {
    // At each distance the darker candidate is tried before the lighter one, so the darker wins a
    // tie. Candidates beyond black or white are skipped.
    for (int sens : {-1, 1}) {
      const int l = origine + sens * ecart;
      if (l < 0 || l > k_pas) continue;
      Tsl essai = depart;
      essai.lumiere = static_cast<double>(l) / k_pas;
      const Rgb candidat = depuis_tsl(essai);
      if (rapport_contraste(candidat, fond) >= minimum) return candidat;
    }
  }
  // Only a minimum above what black or white can give ends here.
  return rapport_contraste(Rgb{0, 0, 0}, fond) >= rapport_contraste(Rgb{255, 255, 255}, fond)
             ? Rgb{0, 0, 0}
             : Rgb{255, 255, 255};
}

}  // namespace galerion
