// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/conversion_couleurs.h"

namespace galerion {
namespace {

// -1 marks any character that is not a hexadecimal digit; lire_paire_hex stops reading there.
int chiffre_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::uint32_t valeur_fenetre(const Rgb& c) {
  const auto octet = [](int v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
  // Example: Rgb{255, 255, 64} gives 0xFF | 0xFF00 | 0x400000 = 0x40FFFF.
  return octet(c.rouge) | (octet(c.vert) << 8) | (octet(c.bleu) << 16);
}

Rgb depuis_valeur_fenetre(std::uint32_t valeur) {
  return Rgb{static_cast<int>(valeur & 0xFFu), static_cast<int>((valeur >> 8) & 0xFFu),
             static_cast<int>((valeur >> 16) & 0xFFu)};
}

int lire_paire_hex(std::string_view texte, std::size_t debut) {
  int valeur = 0;
  // The loop also stops at the end of the text, so a text shorter than debut gives 0 and a lone
  // final "F" gives 15.
  for (std::size_t i = debut; i < debut + 2 && i < texte.size(); ++i) {
    const int chiffre = chiffre_hex(texte[i]);
    if (chiffre < 0) break;
    valeur = valeur * 16 + chiffre;
  }
  return valeur;
}

Rgb lire_couleur_html(std::string_view texte) {
  return Rgb{lire_paire_hex(texte, 0), lire_paire_hex(texte, 2), lire_paire_hex(texte, 4)};
}

std::string texte_composante(int composante) {
  static constexpr char k_chiffres[] = "0123456789ABCDEF";
  // Negative components are taken as 0.
  unsigned v = composante < 0 ? 0u : static_cast<unsigned>(composante);
  std::string texte;
  do {
    // Digits are inserted at the front, lowest first: 300 gives "C", then "2C", then "12C".
    texte.insert(texte.begin(), k_chiffres[v % 16]);
    v /= 16;
  } while (v != 0);
  // Only a single digit is padded: 10 gives "A", which becomes "0A".
  if (texte.size() < 2) texte.insert(texte.begin(), '0');
  return texte;
}

std::string texte_couleur_html(const Rgb& c) {
  return texte_composante(c.rouge) + texte_composante(c.vert) + texte_composante(c.bleu);
}

std::string texte_depuis_valeur_fenetre(std::uint32_t valeur) {
  return texte_couleur_html(depuis_valeur_fenetre(valeur));
}

std::uint32_t valeur_fenetre_html(std::string_view texte) {
  return valeur_fenetre(lire_couleur_html(texte));
}

}  // namespace galerion
