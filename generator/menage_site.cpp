// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/menage_site.h"

#include <cerrno>
#include <vector>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "generator/contexte_realisation.h"
#include "generator/noms_photos.h"
#include "generator/plan_images.h"
#include "generator/site_adaptatif.h"

namespace galerion {

// disque.reserver gives no refusal on success; an opening failure is tested before the lock's
// error number, so an error from opening the folder is never reported as another run at work.
Status reserver_dossier_site(DisqueSite& disque, const std::string& rep_web) {
  const auto refus = disque.reserver(rep_web);
  if (!refus) return succes();
  if (refus->ouverture) {
    return echec("Impossible d'ouvrir le dossier des pages web « " + rep_web +
                 " » : " + raison_systeme(refus->numero));
  }
  if (refus->numero == EWOULDBLOCK) {
    return echec("Une autre réalisation est en train d'écrire dans le dossier « " + rep_web +
                 " » : attendez qu'elle se termine, puis relancez.");
  }
  return echec("Impossible de réserver le dossier des pages web « " + rep_web +
               " » : " + raison_systeme(refus->numero));
}

// The site folder itself is searched with the writer's patterns only, and each image folder also
// with cresizer's former names; paths are joined by plain concatenation, so rep_web needs its
// trailing slash.
void retirer_temporaires(DisqueSite& disque, const std::string& rep_web) {
  // Only those exact patterns; the lock guarantees that no other run is writing them now.
  std::vector<std::string> dossiers{rep_web};
  for (const auto& d : tous_dossiers_images()) dossiers.push_back(rep_web + d + "/");
  for (const auto& dossier : dossiers) {
    const FormesTemporaire formes =
        dossier != rep_web ? FormesTemporaire::avec_anciennes_cresizer : FormesTemporaire::ecriture;
    for (const auto& nom : disque.noms(dossier)) {
      if (est_temporaire_galerion(nom, formes)) disque.retirer(dossier + nom);
    }
  }
}

void retirer_copies_perimees(DisqueSite& disque, const std::string& rep_web,
                             const std::set<std::string>& noms_du_dossier) {
  // The names a current photo still owns as a page and as a video: for "img_0001.jpg", nom_page
  // gives "img_0001.html" and nom_video gives "img_0001.mp4", and the video folder is checked
  // against the latter.
  std::set<std::string> pages, videos;
  for (const auto& nom : noms_du_dossier) {
    pages.insert(nom_page(nom));
    videos.insert(nom_video(nom));
  }
  for (const auto& d : tous_dossiers_images()) {
    const std::string dossier = rep_web + d + "/";
    // The classic photo page lies beside its 640 copy; the adaptive view goes with its
    // 1600 copy, in its own folder.
    const std::string pages_de = d == "jpeg"            ? dossier
                                 : d == k_dossier_grand ? rep_web + "adaptatif/"
                                                        : std::string();
    const std::set<std::string>& gardes = d == k_dossier_videos ? videos : noms_du_dossier;
    std::vector<std::string> a_retirer;
    for (const auto& nom : disque.noms(dossier)) {
      // A file stays when a current name keeps it or when it lacks the resizer's stamp, so files
      // the owner put there are left alone.
      if (gardes.count(nom) != 0 || !disque.copie_du_redimensionneur(dossier + nom)) continue;
      a_retirer.push_back(nom);
    }
    for (const auto& nom : a_retirer) {
      disque.retirer(dossier + nom);
      const std::string page = nom_page(nom);
      // A page is removed only for the jpeg and large-copy folders, and only when no current photo
      // gives the same page, since nom_page cuts at the first dot.
      if (!pages_de.empty() && pages.count(page) == 0) {
        retirer_fichier_ordinaire(disque, pages_de + page);
      }
    }
  }
}

void retirer_fichier_ordinaire(DisqueSite& disque, const std::string& chemin) {
  if (disque.fichier_ordinaire(chemin)) disque.retirer(chemin);
}

}  // namespace galerion
