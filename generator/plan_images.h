// SPDX-License-Identifier: GPL-3.0-or-later
// The image plan: the resizer's job for each photo of a run (the 640 copy, the thumbnails of
// each format chosen, the adaptive sizes, a video's web version), less the copies already in
// the site, up to date and whole, so that an unchanged album starts no resizer at all.
#pragma once

#include <string>
#include <vector>

#include "commun/contrat_cresizer.h"
#include "generator/album_settings.h"
#include "generator/contexte_realisation.h"

namespace galerion {

// The folders of the site that hold the resizer's copies for these settings.
std::vector<std::string> dossiers_images(const AlbumSettings& r);

// Every folder where some format puts copies: where a killed run's temporaries and the
// copies of photos taken out of the album are looked for.
const std::vector<std::string>& tous_dossiers_images();

// One job per photo of the run, in its order; a job may be left with nothing to do.
std::vector<TacheImage> plan_images(const RunContext& c);

// Whether a job still has a copy or a web version to make.
bool a_faire(const TacheImage& t);

}  // namespace galerion
