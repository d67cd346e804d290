// SPDX-License-Identifier: GPL-3.0-or-later
// Running the programs the tests make their files with or compare against (ffmpeg, ffprobe,
// exiftool, ImageMagick, the built resizer), found through PATH and started without a shell.
#pragma once

#include <string>
#include <vector>

namespace galerion::test {

struct Execution {
  int code = -1;        // exit status, or -1 when the process did not exit normally
  std::string sortie;   // what it wrote on stdout
  std::string erreurs;  // what it wrote on stderr
};

// A program that cannot be started ends with 127, as the shell says it.
Execution executer(const std::vector<std::string>& arguments);

// What the program wrote on stdout; "" when it fails.
std::string sortie_programme(const std::vector<std::string>& arguments);

// The words of a command line written as for a shell, though no shell reads it: words
// between blanks, a word or part of one in single quotes may hold blanks (title='Titre été').
std::vector<std::string> mots(const std::string& ligne);

}  // namespace galerion::test
