// SPDX-License-Identifier: GPL-3.0-or-later
// The colours, title size, background image and sounds of an album (ColourScheme), as the
// window shows them and the pages use them, with their defaults; and the banner's sound
// choice (Option3). The colour rules work on this record alone.
#pragma once

#include <string>

namespace galerion {

// Background sound of the title banner (Option3).
enum ChoixSon : int {
  k_son_wav = 0,
  k_son_mp3 = 1,
  k_son_aucun = 2,
  k_son_mid = 3,
};

struct ColourScheme {
  std::string couleur_fond_html = "C0C0C0";   // RRGGBB, no "#"
  std::string couleur_texte_html = "404040";  // RRGGBB, no "#"
  std::string taille_titre = "7";             // HTML font size of the banner title, as text
  bool fond_image = true;                     // back.gif laid under the background colour
  std::string fichier_fond;                   // background image to copy; empty: the default
  std::string fichier_wav;                    // chosen sounds; empty: the program's default
  std::string fichier_mp3;
  std::string fichier_mid;
};

}  // namespace galerion
