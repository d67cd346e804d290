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

// "2 photos et 1 vidéo ne sont pas dans le site : ", then the files and why.
std::string phrase_absents(const std::vector<EchecImage>& echecs) {
  std::size_t videos = 0;
  for (const auto& e : echecs) videos += e.video ? 1 : 0;
  const std::size_t photos = echecs.size() - videos;
  const auto compte = [](std::size_t n, const char* mot) {
    return std::to_string(n) + " " + mot + (n > 1 ? "s" : "");
  };
  std::string texte;
  if (photos > 0) texte = compte(photos, "photo");
  if (photos > 0 && videos > 0) texte += " et ";
  if (videos > 0) texte += compte(videos, "vidéo");
  texte += echecs.size() == 1 ? " n'est pas dans le site : " : " ne sont pas dans le site : ";
  // One line: the first few are named, the end account lists them all.
  constexpr std::size_t k_nommes = 5;
  for (std::size_t i = 0; i < echecs.size() && i < k_nommes; ++i) {
    if (i != 0) texte += " ; ";
    texte += "« " + std::filesystem::path(echecs[i].photo).filename().string() + " » (" + echecs[i].raison + ")";
  }
  if (echecs.size() > k_nommes) {
    const std::size_t autres = echecs.size() - k_nommes;
    texte += " ; et " + std::to_string(autres) + (autres > 1 ? " autres" : " autre");
  }
  return texte;
}

}  // namespace galerion
