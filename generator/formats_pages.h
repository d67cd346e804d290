// SPDX-License-Identifier: GPL-3.0-or-later
// Which page formats a run writes. The frame and frameless formats come from Option1 (one
// of them, or both); the adaptive format is a choice of its own that goes with either, or
// stands alone, in which case neither of the others is written (their photo pages in
// jpeg/, titre.dat and the PHP slideshow included; the 640-pixel copies stay, the adaptive
// pages use them).
#pragma once

#include <string>
#include <string_view>

#include "generator/album_settings.h"

namespace galerion {

bool format_cadres(const AlbumSettings& r);
bool format_sans_cadre(const AlbumSettings& r);
bool format_adaptatif(const AlbumSettings& r);
// The frame or frameless format (or both): their shared photo pages and slideshow.
bool formats_classiques(const AlbumSettings& r);

// The page a finished site is best seen from: the adaptive album page (album.html) when that
// format is written, as it reads on any screen; else page00.html without frames, index.html
// with them.
std::string page_a_ouvrir(const AlbumSettings& r);

// Reads a list of formats separated by commas ("cadres", "sans-cadre", "les-deux",
// "adaptatif"), as galerion-cli takes it: "cadres,sans-cadre" is "les-deux", "adaptatif"
// alone is the adaptive format alone. False, and r untouched, for an empty list or an
// unknown name.
bool choisir_formats(std::string_view liste, AlbumSettings& r);

}  // namespace galerion
