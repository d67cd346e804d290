// SPDX-License-Identifier: GPL-3.0-or-later
// The resizer's contract: what the run asks of cresizer and what cresizer says back, built
// and read by the same code on both sides. A job is one photo or video decoded once for
// every copy it needs; its command line is
//
//   cresizer [--fond RRGGBB] [--video WEB] LARGEUR[:lecture] SOURCE DESTINATION
//            [LARGEUR[:lecture] DESTINATION]...
//   cresizer --video WEB SOURCE
//
// (":lecture": the play mark drawn over a video's thumbnail; --video: the web version of a
// video; --fond: the album's background colour, on which a transparent picture is laid). cresizer
// tells how far a long job is by "cresizer : avancement : P" lines on stderr, and each failure by
// one French line there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

struct SortieImage {
  int largeur = 0;
  std::string destination;
  bool marque_lecture = false;  // a video's thumbnail: the play mark is drawn over it
};

// A colour of 8-bit sRGB components.
struct CouleurFond {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const CouleurFond&) const = default;
};
inline constexpr CouleurFond k_fond_blanc{255, 255, 255};

// A photo, or a video: then the copies are made from its poster frame, and `video` names
// the web version to write (empty when that one is up to date).
struct TacheImage {
  std::string source;
  std::vector<SortieImage> sorties;  // largest first
  std::string video = {};
  // Where the picture has transparent parts: what shows through them. Absent, white.
  std::optional<CouleurFond> fond = std::nullopt;
};

// JPEG sizes stop at 65535; libjpeg refuses above 65500.
inline constexpr int k_largeur_max_cresizer = 65500;

// The command line of a job, after the program's own name.
std::vector<std::string> arguments_cresizer(const TacheImage& tache);

// The job a command line asks for; a malformed line gives the French text to print (usage,
// or the width refused).
Result<TacheImage> lire_arguments_cresizer(const std::vector<std::string_view>& arguments);

// A colour written RRGGBB (six hexadecimal digits, no "#"), as the album's settings and the
// command line write it.
std::optional<CouleurFond> lire_couleur_fond(std::string_view texte);

// "cresizer : avancement : P", P from 0 to 100, and back.
std::string ligne_avancement(int pourcent);
std::optional<int> lire_ligne_avancement(std::string_view ligne);

}  // namespace galerion
