// SPDX-License-Identifier: GPL-3.0-or-later
// The adaptive format's part of a run: the extra image sizes of each photo's resizer job,
// and everything else it writes (album.html, index.html when it is the only format, the
// photo views in adaptatif/, the stylesheet and script copied from the program folder, the
// site icon and the slideshow's photo list). The run calls it and keeps the order of steps,
// the writing of files and the resizer jobs in its own hands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.h"
#include "generator/contexte_realisation.h"
#include "generator/pages_adaptatives.h"
#include "generator/pool_redimensionneur.h"

namespace galerion {

// Folders of the site that receive the format's own copies (1600 and 400 pixels).
inline constexpr const char* k_dossier_grand = "grand";
inline constexpr const char* k_dossier_vignettes = "vignettes";

// Adds the 1600- and 400-pixel copies of a photo named nom (nom_affiche) to its job and keeps
// the job's outputs largest first. For a video, the 400-pixel thumbnail gets the play mark.
void ajouter_sorties_adaptatives(TacheImage& tache, const std::string& rep_web,
                                 const std::string& nom, bool video = false);

// The colours and title size of the album as CSS custom properties, put before the
// stylesheet's rules. The text colour is made readable on the background (contrast AA).
std::string entete_feuille_adaptative(const RunContext& c);

// The slideshow's photo list as a script (loaded only when the slideshow starts, so that it
// also works from a disk, where a page cannot fetch a data file).
std::string liste_diaporama_adaptatif(const RunContext& c, const std::vector<VuePhoto>& vues);

// What the run lends the step: its file writer (which also honours a request to stop) and
// the start of photo i's resizer job (which does nothing when it was started already).
struct ActionsAdaptatives {
  std::function<Status(const std::string& chemin, std::string_view octets)> ecrire;
  std::function<Status(std::size_t i)> images;
};

// Writes the format's files. seul: it is the only format, so index.html is written too.
Status ecrire_site_adaptatif(const RunContext& c, bool seul, const ActionsAdaptatives& a);

}  // namespace galerion
