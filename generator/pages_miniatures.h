// SPDX-License-Identifier: GPL-3.0-or-later
// The frameless format: numbered thumbnail pages of eight photos (two rows of four) and the
// start page page00.html with the album title and a link to every thumbnail page.
#pragma once

#include <vector>

#include "generator/contexte_realisation.h"

namespace galerion {

// The thumbnail pages page01.html onward, in the order they are written.
std::vector<PageSite> pages_miniatures(const RunContext& c);

// The start page page00.html.
PageSite page_debut(const RunContext& c);

}  // namespace galerion
