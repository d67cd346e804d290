// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a plane upright according to the EXIF Orientation (1 to 8) that the camera stored.
#pragma once

#include "tools/cresizer/plan_image.h"

namespace cresizer {

// True for the orientations that swap width and height (5 to 8).
bool orientation_echange_axes(int orientation);

// The plane as it must be shown. Orientation 1 (or any value outside 1..8) returns a copy.
Plan orienter(const Plan& stocke, int orientation);

}  // namespace cresizer
