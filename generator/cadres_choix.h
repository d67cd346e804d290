// SPDX-License-Identifier: GPL-3.0-or-later
// Choice frames: the left-hand column of thumbnails of the frame format. Numbered frames of
// nb_miniatures thumbnails chained by "précédentes"/"suivantes" links (n_framec), or one
// frame with every thumbnail (g_framec). Thumbnails are in minia/, links open the photo
// pages in the frame "frame2".
#pragma once

#include <vector>

#include "generator/contexte_realisation.h"

namespace galerion {

std::vector<PageSite> n_framec(const RunContext& c);
PageSite g_framec(const RunContext& c);

// File name of choice frame f: "framec" + at least two digits + ".html".
std::string nom_cadre_choix(long f);

}  // namespace galerion
