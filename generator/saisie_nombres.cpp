// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/saisie_nombres.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commun/texte.h"
#include "generator/regles_reglages.h"

namespace galerion {
namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The number a box holds, read with "," taken as the decimal point.
double valeur(const std::string& texte) {
  std::string t = texte;
  // "2,5" is read as "2.5", so both separators that the Text6 box accepts give the same value.
  std::replace(t.begin(), t.end(), ',', '.');
  return valeur_numerique(t);
}

// A number without useless decimals: 4, 2.5, 2.25.
std::string ecrire_nombre(double v) {
  // "%.2f" always writes a point followed by two decimals, so the loops below stop at the point
  // and never empty the string: 4 gives "4.00", then "4"; 2.5 gives "2.50", then "2.5".
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.2f", v);
  std::string s = tampon;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

bool saisie_text5_possible(const std::string& texte) {
  // all_of holds on empty text, so an erased box passes; "033" passes and "1000" does not.
  return texte.size() <= 3 && std::all_of(texte.begin(), texte.end(), chiffre);
}

bool saisie_text6_possible(const std::string& texte) {
  // Only the first separator splits the text, so a second one lands among the decimals and fails
  // the digit test: "2.5.1" is refused. ".5" and "12," pass, with an empty part on one side.
  const std::size_t sep = texte.find_first_of(".,");
  const std::string entier = texte.substr(0, sep);
  if (entier.size() > 3 || !std::all_of(entier.begin(), entier.end(), chiffre)) return false;
  if (sep == std::string::npos) return true;
  const std::string decimales = texte.substr(sep + 1);
  return decimales.size() <= 2 && std::all_of(decimales.begin(), decimales.end(), chiffre);
}

Correction corriger_text5(const std::string& texte) {
  // The value is rounded before it is clamped, and the message compares the rounded value with the
  // clamped one, so "4.4" becomes "4" silently. "40" becomes "32" with a message.
  const double lu = std::round(valeur(texte));
  const int n = static_cast<int>(borner(k_regle_miniatures, lu));
  Correction c{std::to_string(n), {}};
  // Empty text gets its own message, whatever number it turns into.
  if (texte.empty()) {
    c.message = "Nombre de miniatures par cadre vide : il devient " + c.texte + ".";
  } else if (lu != n) {
    c.message = "Nombre de miniatures par cadre : « " + texte + " » n'est pas " +
                entre_bornes(k_regle_miniatures) + ", il devient " + c.texte + ".";
  }
  return c;
}

Correction corriger_text6(const std::string& texte) {
  const double lu = valeur(texte);
  const double d = borner(k_regle_duree_diaporama, lu);
  // Only the clamped value is compared with what was read, so a value in range with more than two
  // decimals is rounded in the text without a message. "75" becomes "60" with a message.
  Correction c{ecrire_nombre(d), {}};
  if (texte.empty()) {
    c.message = "Durée d'affichage du diaporama vide : elle devient " + c.texte + " secondes.";
  } else if (lu != d) {
    c.message = "Durée d'affichage du diaporama : « " + texte + " » n'est pas " +
                entre_bornes(k_regle_duree_diaporama) + ", elle devient " + c.texte + ".";
  }
  return c;
}

// The message is dropped here; only the corrected text reaches the slideshow.
std::string duree_diaporama(const std::string& text6) { return corriger_text6(text6).texte; }

}  // namespace galerion
