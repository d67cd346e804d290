// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/plan_images.h"

#include <sys/stat.h>

#include "exif/empreinte_copie.h"
#include "generator/formats_pages.h"
#include "generator/site_adaptatif.h"

namespace galerion {
namespace {

// The copies' widths in pixels: 640 for the copy in jpeg/, 160 for the mini/ thumbnails, 120 for
// the minia/ ones.
constexpr int k_largeur_photo = 640;
constexpr int k_largeur_miniature = 160;
constexpr int k_largeur_cadre_choix = 120;

}  // namespace

// jpeg and the videos folder are always listed. The others follow each format test on its own, so
// several can be present together.
std::vector<std::string> dossiers_images(const AlbumSettings& r) {
  std::vector<std::string> d{"jpeg"};
  if (format_sans_cadre(r)) d.push_back("mini");
  if (format_cadres(r)) d.push_back("minia");
  if (format_adaptatif(r)) d.insert(d.end(), {k_dossier_grand, k_dossier_vignettes});
  d.push_back(k_dossier_videos);
  return d;
}

const std::vector<std::string>& tous_dossiers_images() {
  // Built once and returned by reference, whatever the current settings.
  static const std::vector<std::string> d{
      "jpeg", "mini", "minia", k_dossier_grand, k_dossier_vignettes, k_dossier_videos};
  return d;
}

// Each job lists every copy the settings call for and then drops those sortie_a_jour reports
// current against the source's file state. An album whose copies are all current thus yields only
// jobs with nothing to do.
std::vector<TacheImage> plan_images(const RunContext& c) {
  const auto& format = c.reglages;
  std::vector<TacheImage> taches;
  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    TacheImage tache;
    tache.source = c.rep_photos + c.photos[i];
    // A transparent picture shows what the pages show behind it: their background colour.
    tache.fond = lire_couleur_fond(format.couleurs.couleur_fond_html);
    const std::string nom = c.nom_affiche_de(i);
    // A video's copies show its poster frame, the thumbnails with a play mark over it.
    const bool video = c.est_video(i);
    tache.sorties.push_back({k_largeur_photo, c.rep_web + "jpeg/" + nom});
    if (format_sans_cadre(format)) {
      tache.sorties.push_back({k_largeur_miniature, c.rep_web + "mini/" + nom, video});
    }
    if (format_cadres(format)) {
      tache.sorties.push_back({k_largeur_cadre_choix, c.rep_web + "minia/" + nom, video});
    }
    if (format_adaptatif(format)) ajouter_sorties_adaptatives(tache, c.rep_web, nom, video);
    struct stat st {};
    // When the source cannot be stat'ed, nothing is dropped: every copy stays in the job, and a
    // video always gets its web version asked for.
    if (::stat(tache.source.c_str(), &st) == 0) {
      const cresizer::EtatFichier etat = cresizer::etat_fichier(st);
      std::erase_if(tache.sorties, [&](const SortieImage& s) {
        return cresizer::sortie_a_jour(s.destination, etat, s.largeur);
      });
      // The web version is only asked for when video_a_jour finds it missing or stale for this
      // source.
      if (video && !cresizer::video_a_jour(c.rep_web + c.video_de(i), etat)) {
        tache.video = c.rep_web + c.video_de(i);
      }
    } else if (video) {
      tache.video = c.rep_web + c.video_de(i);
    }
    taches.push_back(std::move(tache));
  }
  return taches;
}

// A job with neither a copy nor a video path left needs no resizer to be started.
bool a_faire(const TacheImage& t) { return !t.sorties.empty() || !t.video.empty(); }

}  // namespace galerion
