// SPDX-License-Identifier: GPL-3.0-or-later
// cresizer: writes a photo, or a video's poster, scaled to the widths asked, as JPEG files,
// and a video's web version; what it is asked and what it answers is its contract
// (commun/contrat_cresizer.h). Exit status 0 when every output was written (or was already
// up to date), 1 when any failed, each failure told by one French line on stderr; 2 for a
// malformed command line.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/contrat_cresizer.h"
#include "commun/ecriture_fichier.h"
#include "tools/cresizer/encodage_jpeg.h"
#include "tools/cresizer/redimensionnement.h"

int main(int argc, char** argv) {
  auto tache = galerion::lire_arguments_cresizer({argv + 1, argv + argc});
  if (!tache.ok()) {
    std::fprintf(stderr, "%s\n", tache.error().c_str());
    return 2;
  }
  galerion::installer_nettoyage_signaux();
  // A run that is killed must not leave resizers working for nobody: the end of the program
  // that started this one sends SIGTERM, whose handler removes the temporary file.
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) return 1;
  cresizer::activer_huffman_optimise();
  const std::vector<std::string> lignes = cresizer::produire(
      tache->source, tache->sorties, cresizer::avertir_sur_stderr, tache->video,
      cresizer::avancement_sur_stderr, tache->fond.value_or(galerion::k_fond_blanc));
  for (const std::string& l : lignes) std::fprintf(stderr, "%s\n", l.c_str());
  return lignes.empty() ? 0 : 1;
}
