// SPDX-License-Identifier: GPL-3.0-or-later
// The photos of the classic slideshow. Its two lists (titre.dat, liste.dat) go line for line:
// a photo whose name holds a line break or another control character is left out of both,
// with a warning when the slideshow is on. The slideshow shows photos only, never videos.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "generator/contexte_realisation.h"

namespace galerion {

struct SelectionDiaporama {
  std::vector<std::size_t> photos;  // indices in the run's photos, in their order
  std::vector<std::string> avertissements;
};

SelectionDiaporama selection_diaporama(const RunContext& c);

// liste.dat's lines: exactly the chosen photos, in the order of titre.dat; names
// percent-encoded, so that the file holds no markup whatever a browser takes it for.
std::vector<std::string> liste_diaporama(const RunContext& c,
                                         const std::vector<std::size_t>& photos);

}  // namespace galerion
