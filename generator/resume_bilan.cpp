// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/resume_bilan.h"

#include <filesystem>

#include "generator/photos_trouvees.h"

namespace galerion {
namespace {

// French puts 0 and 1 in the singular.
std::string compte(std::size_t n, const char* singulier, const char* pluriel) {
  return std::to_string(n) + " " + (n > 1 ? pluriel : singulier);
}

std::string cite(const std::string& texte) { return "« " + texte + " »"; }

std::string nom_cite(const std::string& chemin) {
  return cite(std::filesystem::path(chemin).filename().string());
}

std::string live_laissees(std::size_t n) {
  return compte(n, "vidéo de Live Photo laissée de côté", "vidéos de Live Photos laissées de côté");
}

constexpr const char* k_videos_comprises = ", vidéos comprises";

// The window's title: "3 photos publiées sur 4 (dont 1 PNG), vidéos comprises ; 1 vidéo de Live
// Photo laissée de côté".
std::string titre(const Bilan& bilan) {
  std::string t = compte(bilan.nb_publiees, "photo publiée", "photos publiées");
  if (bilan.nb_photos != bilan.nb_publiees) t += " sur " + std::to_string(bilan.nb_photos);
  t += dont_genres(bilan.genres);
  if (bilan.nb_videos > 0) t += k_videos_comprises;
  if (bilan.nb_live > 0) t += " ; " + live_laissees(bilan.nb_live);
  return t;
}

std::vector<std::string> lignes(const Bilan& bilan, const std::string& pour_les_publier) {
  std::vector<std::string> l = bilan.avertissements;
  for (const auto& f : bilan.a_remplacer)
    l.push_back("Fichier que Galerion n'a pas écrit : " + cite(f));
  for (const auto& e : bilan.echecs)
    l.push_back("Absente du site : " + cite(e.photo) + " : " + e.raison);
  // A run stopped for want of the owner's word published nothing: no count then.
  if (bilan.nb_photos > 0 && bilan.a_remplacer.empty() && bilan.etrangers.empty()) {
    std::string s = compte(bilan.nb_publiees, "photo", "photos") + " sur " +
                    std::to_string(bilan.nb_photos) + dont_genres(bilan.genres) + " dans le site";
    if (bilan.nb_videos > 0) {
      s += std::string(k_videos_comprises) + " (" + compte(bilan.nb_videos, "trouvée", "trouvées") +
           ")";
    }
    l.push_back(s + ".");
  }
  if (bilan.nb_live > 0) {
    l.push_back(live_laissees(bilan.nb_live) +
                (pour_les_publier.empty() ? "" : " (" + pour_les_publier + ")") + ".");
  }
  return l;
}

}  // namespace

ResumeBilan resumer_bilan(const Bilan& bilan, const std::string& pour_les_publier) {
  ResumeBilan r;
  r.titre = titre(bilan);
  for (const EchecImage& e : bilan.echecs)
    r.laissees.push_back(nom_cite(e.photo) + " : " + e.raison);
  if (!r.laissees.empty()) {
    r.entete_laissees =
        r.laissees.size() == 1 ? "Photo laissée de côté :" : "Photos laissées de côté :";
  }
  // A run that did not finish says why; one that only left photos out lists them instead.
  if (!bilan.reussi && bilan.echecs.empty()) r.arret = bilan.message;
  r.lignes = lignes(bilan, pour_les_publier);
  return r;
}

std::string phrase_absents(const std::vector<EchecImage>& echecs) {
  std::size_t videos = 0;
  for (const auto& e : echecs) videos += e.video ? 1 : 0;
  const std::size_t photos = echecs.size() - videos;
  std::string texte;
  if (photos > 0) texte = compte(photos, "photo", "photos");
  if (photos > 0 && videos > 0) texte += " et ";
  if (videos > 0) texte += compte(videos, "vidéo", "vidéos");
  texte += echecs.size() == 1 ? " n'est pas dans le site : " : " ne sont pas dans le site : ";
  // One line: the first few are named, the end account lists them all.
  constexpr std::size_t k_nommes = 5;
  for (std::size_t i = 0; i < echecs.size() && i < k_nommes; ++i) {
    if (i != 0) texte += " ; ";
    texte += nom_cite(echecs[i].photo) + " (" + echecs[i].raison + ")";
  }
  if (echecs.size() > k_nommes) {
    texte += " ; et " + compte(echecs.size() - k_nommes, "autre", "autres");
  }
  return texte;
}

}  // namespace galerion
