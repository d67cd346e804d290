// SPDX-License-Identifier: GPL-3.0-or-later
// The play mark drawn over a video's thumbnails, so that a visitor sees which thumbnails are
// videos: a white triangle pointing right in a translucent dark disc, centred, its size in
// proportion to the picture's short side, edges antialiased.
#pragma once

#include "tools/cresizer/plan_image.h"

namespace cresizer {

// Draws the mark over a grey (1 channel) or RGB (3) picture of sRGB samples.
void dessiner_marque_lecture(Plan& image);

}  // namespace cresizer
