// SPDX-License-Identifier: GPL-3.0-or-later
// Videos for the tests, made at run time by ffmpeg. Its options are written as on a command
// line and split by mots() (execution.h); no shell reads them.
#pragma once

#include <string>

namespace galerion::test {

// Runs ffmpeg, quiet, overwriting and without reading stdin, with the options of `ligne`; a
// failure fails the test with what ffmpeg said.
void ffmpeg(const std::string& ligne);

// Makes `fichier` (its extension chooses MP4, QuickTime, 3GP...) from ffmpeg's test pattern
// (64x48, 0.2 s, MPEG-4 part 2) with ffmpeg's output `options` (metadata, -movflags...).
// False when ffmpeg fails or is missing.
bool faire_clip(const std::string& fichier, const std::string& options);

// Copies `source` into `copie` without re-encoding, its video stream tagged `rotation` (the
// tag phones' files carried, which ffmpeg turns into a display matrix).
bool faire_copie_tournee(const std::string& source, const std::string& copie, int rotation);

}  // namespace galerion::test
