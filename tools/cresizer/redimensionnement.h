// SPDX-License-Identifier: GPL-3.0-or-later
// One start of the resizer: every size asked of one photo. The photo is decoded once, at the
// scale that suits the largest size to make, and brought to linear sRGB light; that size is
// made first, and each smaller one is made from it in memory, so a photo costs one decode
// however many sizes it needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commun/contrat_cresizer.h"
#include "tools/cresizer/plan_image.h"

namespace cresizer {

struct Dimensions {
  int largeur = 0;
  int hauteur = 0;
  bool operator==(const Dimensions&) const = default;
};

// Size of the output for a photo shown at `largeur` x `hauteur`: the requested width, the
// height in proportion rounded to the nearest pixel (at least 1); never enlarged, so a photo
// narrower than the request keeps its own size.
Dimensions dimensions_sortie(int largeur, int hauteur, int largeur_demandee);

// The picture resized to `largeur` x `hauteur`, its whole extent (`etendue_x` x
// `etendue_y` of its samples) onto the new size.
ImageLineaire reduire(const SourceLumiere& source, double etendue_x, double etendue_y, int largeur,
                      int hauteur);
ImageLineaire reduire(const ImageLineaire& source, int largeur, int hauteur);

// Warnings go out as they come, each a French line beginning "cresizer : attention : " and
// naming the file; they leave the outputs made and the exit status 0.
using Avertir = std::function<void(const std::string& ligne)>;
void avertir_sur_stderr(const std::string& ligne);

// How far a video's encoding is: "cresizer : avancement : P" lines on stderr.
void avancement_sur_stderr(int pourcent);

// Makes every output; an output that is up to date is kept as it is. Returns one French line
// per failure, each beginning "cresizer : " and naming the file: a source that cannot be read
// fails all its outputs in one line that names the source.
//
// A picture with transparent parts is laid on `fond`.
//
// A video source (told by its content) gives its copies from its poster frame, and, when
// `video` names one, its web version there.
std::vector<std::string> produire(
    const std::string& source, const std::vector<galerion::SortieImage>& sorties,
    const Avertir& avertir = avertir_sur_stderr, const std::string& video = {},
    const std::function<void(int)>& avancement = avancement_sur_stderr,
    galerion::CouleurFond fond = galerion::k_fond_blanc);

}  // namespace cresizer
