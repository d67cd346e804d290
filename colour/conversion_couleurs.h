// SPDX-License-Identifier: GPL-3.0-or-later
// Colours in their two forms. The window holds a colour as an integer whose hexadecimal
// digits read 00BBGGRR (red in the low byte); the pages hold it as the text RRGGBB, red
// first, ready to follow a "#". The same colour in the two forms has red and blue swapped:
// the window value 0x40FFFF is the text "FFFF40".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace galerion {

// Red, green and blue components (composantes), each 0 to 255 for a real colour.
struct Rgb {
  int rouge = 0;
  int vert = 0;
  int bleu = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Window colour value: red + 256 x green + 65536 x blue. Components are masked to a byte.
std::uint32_t valeur_fenetre(const Rgb& c);
Rgb depuis_valeur_fenetre(std::uint32_t valeur);

// One component read from characters debut+1 and debut+2 (0-based debut) of a colour text,
// as the window always read them: the pair's leading hexadecimal digits. Reading stops at
// the first character that is not a digit, so a missing or invalid pair gives 0 and a pair
// whose second character is invalid gives its first digit alone ("4Z" is 4).
int lire_paire_hex(std::string_view texte, std::size_t debut);

// The three components of an RRGGBB text, each pair read as lire_paire_hex does.
Rgb lire_couleur_html(std::string_view texte);

// A component as two upper-case hexadecimal digits ("0A", "FF"); values above 255 give
// their full hexadecimal text, negative values are taken as 0.
std::string texte_composante(int composante);

// RRGGBB text of a colour, upper case, without "#".
std::string texte_couleur_html(const Rgb& c);

// The RRGGBB text of a window value (BBGGRR).
std::string texte_depuis_valeur_fenetre(std::uint32_t valeur);

// The window value of an RRGGBB text.
std::uint32_t valeur_fenetre_html(std::string_view texte);

}  // namespace galerion
