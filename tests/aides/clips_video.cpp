// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/aides/clips_video.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/aides/execution.h"

namespace galerion::test {
namespace {

// Every run shares these leading flags: only errors are printed, stdin is never read and an
// existing output is overwritten. The caller's options follow, so a file name given last is
// ffmpeg's output.
Execution lancer_ffmpeg(const std::vector<std::string>& options) {
  std::vector<std::string> arguments{"ffmpeg", "-v", "error", "-nostdin", "-y"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return executer(arguments);
}

}  // namespace

void ffmpeg(const std::string& ligne) {
  const Execution e = lancer_ffmpeg(mots(ligne));
  ASSERT_EQ(e.code, 0) << e.erreurs;
}

bool faire_clip(const std::string& fichier, const std::string& options) {
  // The lavfi source needs no input file. The caller's options come after the codec, so they apply
  // to the output file appended next.
  auto arguments = mots("-f lavfi -i testsrc2=s=64x48:d=0.2 -c:v mpeg4 " + options);
  arguments.push_back(fichier);
  return lancer_ffmpeg(arguments).code == 0;
}

bool faire_copie_tournee(const std::string& source, const std::string& copie, int rotation) {
  return lancer_ffmpeg({"-i", source, "-c", "copy", "-metadata:s:v:0",
                        "rotate=" + std::to_string(rotation), copie})
             .code == 0;
}

}  // namespace galerion::test
