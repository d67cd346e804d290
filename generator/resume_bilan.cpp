// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/resume_bilan.h"

#include <filesystem>

namespace galerion {

ResumeBilan resumer_bilan(const Bilan& bilan) {
  ResumeBilan r;
  // French puts 0 and 1 in the singular.
  const std::size_t n = bilan.nb_publiees;
  r.titre = std::to_string(n) + (n > 1 ? " photos publiées" : " photo publiée");
  if (bilan.nb_photos != n) r.titre += " sur " + std::to_string(bilan.nb_photos);
  if (bilan.nb_videos > 0) r.titre += ", vidéos comprises";
  if (bilan.nb_live > 0) {
    const bool plusieurs = bilan.nb_live > 1;
    r.titre += " ; " + std::to_string(bilan.nb_live) +
               (plusieurs ? " vidéos de Live Photos laissées de côté"
                          : " vidéo de Live Photo laissée de côté");
  }
  for (const EchecImage& e : bilan.echecs) {
    r.laissees.push_back("« " + std::filesystem::path(e.photo).filename().string() +
                         " » : " + e.raison);
  }
  // A run that did not finish says why; one that only left photos out lists them instead.
  if (!bilan.reussi && bilan.echecs.empty()) r.arret = bilan.message;
  return r;
}

}  // namespace galerion
