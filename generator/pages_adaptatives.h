// SPDX-License-Identifier: GPL-3.0-or-later
// Pages of the adaptive format ("adaptatif"): the album page album.html (a grid of square
// thumbnails that fills any width) and one photo view per photo in the folder adaptatif/
// (the photo as large as the screen allows, its caption, previous / next / index links).
// The pages are UTF-8, need no script to work, and share the stylesheet adaptatif.css and
// the script adaptatif.js of the site's root. Images come in three widths: vignettes/ (400
// pixels), jpeg/ (640, shared with the other formats) and grand/ (1600), and the browser
// picks among them with srcset and sizes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exif/picture_size.h"
#include "generator/contexte_realisation.h"
#include "generator/pages_photos.h"

namespace galerion {

inline constexpr int k_largeur_vignette = 400;
inline constexpr int k_largeur_jpeg = 640;  // the copies in jpeg/, shared with the other formats
inline constexpr int k_largeur_grande = 1600;

// What the adaptive pages show of one photo.
struct VuePhoto {
  TextesPhoto textes;                 // as the photo pages choose them
  std::optional<PictureSize> taille;  // the original, upright; absent when unreadable
};

// The size of a copy made at a requested width, by the resizer's rule: the width asked, the
// height in proportion rounded to the nearest pixel (at least 1), never enlarged.
PictureSize taille_copie(const PictureSize& originale, int largeur_demandee);

// The album page (rep_web + nom_fichier).
PageSite page_album_adaptatif(const RunContext& c, const std::vector<VuePhoto>& vues,
                              const std::string& nom_fichier = "album.html");

// The view of photo i (rep_web + "adaptatif/" + nom_page). The last photo's "next" is the
// first, and the first's "previous" the last.
PageSite page_vue_adaptative(const RunContext& c, std::size_t i, const std::vector<VuePhoto>& vues);

// How many thumbnails of the album page load at once; the others wait until scrolled near.
inline constexpr std::size_t k_vignettes_immediates = 8;

}  // namespace galerion
