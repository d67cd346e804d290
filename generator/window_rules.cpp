/*
 * Pure rules the main window applies to its controls. regle_format derives control states from the
 * format choice, lieux_de_depart builds the drive-list places, and lieu_de picks the place in that
 * list that holds a given folder. dossier_lisible and creer_sous_dossier check and create folders
 * through std::filesystem and creer_dossier.
 */
#include "generator/window_rules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "generator/album_settings.h"
#include "generator/program_folder.h"
#include "commun/raison_systeme.h"
#include "commun/ecriture_fichier.h"
#include "commun/texte.h"

namespace galerion {

EtatFormat regle_format(int format_pages) {
  EtatFormat etat;
  etat.options_cadres_actives = format_pages != k_format_sans_cadre;
  etat.imposer_sans_cadre = format_pages == k_format_sans_cadre;
  etat.pas_par_photo = pas_par_photo(format_pages);
  return etat;
}

std::vector<std::string> lieux_de_depart(const std::string& home,
                                         const std::vector<std::string>& points_montage) {
  // "/" comes first, so lieu_de always has a fallback. ajouter compares paths after adding the
  // trailing slash, so "/home/u" and "/home/u/" count once.
  std::vector<std::string> lieux = {"/"};
  auto ajouter = [&lieux](const std::string& chemin) {
    const std::string lieu = avec_barre_finale(chemin);
    if (std::find(lieux.begin(), lieux.end(), lieu) == lieux.end()) lieux.push_back(lieu);
  };
  // An empty or relative home is left out.
  if (!home.empty() && home.front() == '/') ajouter(home);

  std::vector<std::string> volumes;
  for (const std::string& point : points_montage) {
    const std::string p = avec_barre_finale(point);
    for (const char* racine : {"/media/", "/mnt/", "/run/media/"}) {
      // Strictly longer than the root, so "/media" itself is dropped while "/media/usb" becomes
      // "/media/usb/"; break keeps a mount from being pushed twice.
      if (p.size() > std::string_view(racine).size() && p.starts_with(racine)) {
        volumes.push_back(p);
        break;
      }
    }
  }
  // Sorted so the order does not depend on the order of the mount list; a volume equal to home is
  // then skipped by ajouter.
  std::sort(volumes.begin(), volumes.end());
  for (const std::string& v : volumes) ajouter(v);
  return lieux;
}

std::string lieu_de(const std::string& dossier, const std::vector<std::string>& lieux) {
  const std::string d = avec_barre_finale(dossier);
  std::string meilleur = "/";
  for (const std::string& lieu : lieux) {
    const std::string l = avec_barre_finale(lieu);
    // Both sides end in "/", so "/media/usb/" does not claim "/media/usb2/photos". The longest
    // match wins, and on equal length the first one is kept.
    if (d.starts_with(l) && l.size() > meilleur.size()) meilleur = l;
  }
  return meilleur;
}

Status dossier_lisible(const std::string& dossier) {
  std::error_code ec;
  // Opening the iterator is the whole test; no entry is read.
  std::filesystem::directory_iterator it(dossier, ec);
  if (ec) return echec("Impossible de lire le dossier " + dossier + " : " + raison_systeme(ec));
  return succes();
}

Result<std::string> creer_sous_dossier(const std::string& parent, const std::string& nom) {
  const std::string propre = sans_blancs(nom);
  if (propre.empty() || propre == "." || propre == ".." ||
      propre.find_first_of(std::string("/\0", 2)) != std::string::npos) {
    return echec("« " + nom + " » n'est pas un nom de dossier valable (ni vide, ni « / »).");
  }
  const std::string chemin = avec_barre_finale(parent) + propre;
  if (auto s = creer_dossier(chemin); !s.ok()) return echec(s.error());
  return chemin + "/";
}

}  // namespace galerion
