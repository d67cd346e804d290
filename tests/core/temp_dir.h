// SPDX-License-Identifier: GPL-3.0-or-later
// The core tests' helpers: the scratch folder every area shares (tests/aides), under the name
// the run's tests still use, and a count of a pattern in a page.
#pragma once

#include <string>

#include "tests/aides/dossier_temporaire.h"

namespace galerion {

using TempDir = test::DossierTemporaire;
using test::ecrire_fichier;
using test::lire_fichier;

// How many times a text holds a pattern.
inline std::size_t compter(const std::string& texte, const std::string& motif) {
  std::size_t n = 0;
  for (std::size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
  return n;
}

}  // namespace galerion
