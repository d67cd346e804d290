// SPDX-License-Identifier: GPL-3.0-or-later
// The colour editor's preview: a three-page sample site (title banner, one choice frame,
// one photo page) written with the current colours next to a fixed part shipped in the
// program folder's web-test/ (index.html, minia/MMGP0070.JPG, JPEG/IMGP0070.JPG). An
// installed program cannot write its own folder, so the sample then goes to a folder of
// the user's own, under the user's cache folder, with a copy of the fixed part.
#pragma once

#include <string>

#include "commun/resultat.h"
#include "generator/album_settings.h"

namespace galerion {

// The three pages the preview writes, as UTF-8 texts without their final CR LF.
struct PagesApercu {
  std::string frame1;    // web-test/frame1.html
  std::string framec00;  // web-test/framec00.html
  std::string photo;     // web-test/JPEG/IMGP0070.html
};

// titre: the album title as typed (not trimmed); retour_index: Check1. The pages always use
// the plain background colour, whatever the background-image choice.
PagesApercu pages_apercu(const std::string& titre, const ColourScheme& schema, bool retour_index);

// Where the preview went.
struct ApercuEcrit {
  std::string dossier;     // the folder written, trailing "/"
  std::string index_html;  // its index.html to open; empty when that page is missing
};

// Writes the three pages into chemin_appli + "web-test/". When that fails, copies the fixed
// part into dossier_secours (created as needed) and writes the pages there. Fails only when
// neither folder can take the pages; nothing else is touched.
Result<ApercuEcrit> ecrire_apercu(const std::string& chemin_appli,
                                  const std::string& dossier_secours, const std::string& titre,
                                  const ColourScheme& schema, bool retour_index);

// The user's own preview folder: $XDG_CACHE_HOME (when it is an absolute path) or
// $HOME/.cache, followed by "galerion/web-test/". Fails when neither is set.
Result<std::string> dossier_apercu_utilisateur();

}  // namespace galerion
