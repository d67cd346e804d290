// SPDX-License-Identifier: GPL-3.0-or-later
// The frame format's pages and the slideshow pages: index.html (the title banner above the
// frame page), framep.html (choice frame on the left, first photo page on the right),
// frame1.html (the album title, optional links back and to the slideshow, background sound),
// and diaporama.html, the frameset that shows diaporama.php between margins of tour.html.
#pragma once

#include <string>

#include "generator/contexte_realisation.h"

namespace galerion {

// framep.html; premiere_page_photo is the page name of the first photo.
PageSite g_framep(const RunContext& c, const std::string& premiere_page_photo);

// Head and body opening of the banner for the chosen sound (bandeau_son).
std::string bandeau_son(const RunContext& c);

// File name of the chosen sound in the site ("son.wav", ...), empty for none.
std::string fichier_son_site(int option3);

PageSite page_bandeau(const RunContext& c, const std::string& bandeau);
PageSite page_index_cadres(const RunContext& c);
PageSite page_diaporama_cadres(const RunContext& c);
PageSite page_tour(const RunContext& c);
PageSite page_diaporama_php(const RunContext& c);

}  // namespace galerion
