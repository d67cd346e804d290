// SPDX-License-Identifier: GPL-3.0-or-later
// The resizer's copies that stand in the caption window for what it cannot decode (HEIF
// photos, videos): one small JPEG at a time, made in a folder of the window's own and removed
// once read. The window may close while a resizer works, and a resizer may hang on a hostile
// file: either way it is stopped with its group, then reaped.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace galerion {

struct ResizerVignettes {
  std::string programme;  // the resizer; empty when there is none
  std::string dossier;    // where its copies go: a folder of the caption window's own
  std::chrono::milliseconds delai{20000};          // a resizer still working then is stopped
  std::shared_ptr<const std::atomic<bool>> arret;  // the window is closing: stop it at once
};

// The JPEG bytes of the resizer's copy of `source`, `largeur` pixels wide, with the play mark
// when `marque`. nullopt when the resizer cannot start, fails, or is stopped: SIGTERM first,
// so that its handler removes its temporary file, then SIGKILL.
std::optional<std::vector<std::uint8_t>> copie_par_resizer(const ResizerVignettes& resizer,
                                                           const std::string& source, int largeur,
                                                           bool marque);

}  // namespace galerion
