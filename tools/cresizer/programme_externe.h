// SPDX-License-Identifier: GPL-3.0-or-later
// Starting ffprobe and ffmpeg from the resizer. Videos are read and encoded by Debian's
// ffmpeg programs rather than by linking its libraries: a hostile video is then decoded in a
// process that holds nothing of the run and can be killed at any time, and the libraries'
// interface, which changes from one release to the next, is no concern here.
//
// Each program is started by the process starter (commun/processus.h): with an argument
// vector, never through a shell, its standard input on /dev/null, and it dies with the
// resizer: the kernel kills it when the resizer ends (PR_SET_PDEATHSIG), and the resizer's
// SIGTERM handler kills it first. What it writes on its standard output is either gathered
// (a picture, a probe's JSON) or handed over as it comes (the progress of an encoding); of its
// standard error only the end is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.h"

namespace cresizer {

// The program to start for `nom` ("ffmpeg", "ffprobe"): the value of the environment variable
// (GALERION_FFMPEG, GALERION_FFPROBE) when set, else the name, looked up in PATH.
std::string programme_video(const std::string& nom, const char* variable);

struct FinProgramme {
  bool introuvable = false;          // the program does not exist (or cannot be run)
  int code = -1;                     // exit status; -1 when killed by a signal
  std::vector<std::uint8_t> sortie;  // gathered standard output (empty when streamed)
  bool sortie_coupee = false;        // the output went past its limit: the program was killed
  std::string erreurs;               // the last bytes of its standard error
};

struct Lancement {
  std::vector<std::string> arguments;  // arguments[0] is the program
  // Gathered output beyond this many bytes kills the program (sortie_coupee).
  std::size_t sortie_max = 1 << 20;
  // When set, the output is handed over as it comes instead of being gathered.
  std::function<void(std::string_view)> au_fil;
};

// Runs the program to its end. Fails only when no process could be created at all.
galerion::Result<FinProgramme> executer_programme(const Lancement& lancement);

}  // namespace cresizer
