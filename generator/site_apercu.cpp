// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/site_apercu.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "generator/contexte_realisation.h"
#include "generator/dossier_programme.h"
#include "generator/page_templates.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// These names are the same files that k_partie_fixe lists under minia/ and JPEG/, which the
// generated pages refer to.
constexpr const char* k_miniature = "MMGP0070.JPG";
constexpr const char* k_photo = "IMGP0070.JPG";
constexpr const char* k_page_photo = "IMGP0070.html";

// The fixed part of the sample site, relative to its folder.
constexpr const char* k_partie_fixe[] = {"index.html", "minia/MMGP0070.JPG", "JPEG/IMGP0070.JPG"};

Status creer_dossiers(const std::string& chemin) {
  std::error_code ec;
  // When the folder already exists this is not an error; every other failure is reported with the
  // system's reason.
  fs::create_directories(chemin, ec);
  if (ec) {
    return echec("Impossible de créer le dossier « " + chemin + " » : " + raison_systeme(ec));
  }
  return succes();
}

// dossier must end with "/", since paths are built by concatenation. JPEG/ is made first because
// the photo page goes there, and the first failure stops the rest.
Status ecrire_pages(const std::string& dossier, const PagesApercu& pages) {
  if (auto s = creer_dossiers(dossier + "JPEG"); !s) return s;
  if (auto s = ecrire_page(dossier + "frame1.html", pages.frame1); !s) return s;
  if (auto s = ecrire_page(dossier + "framec00.html", pages.framec00); !s) return s;
  return ecrire_page(dossier + "JPEG/" + k_page_photo, pages.photo);
}

// Copies what exists of the fixed part; a missing piece only shows as a missing picture.
Status copier_partie_fixe(const std::string& source, const std::string& destination) {
  for (const char* fichier : k_partie_fixe) {
    const fs::path de = fs::path(source) / fichier;
    std::error_code ec;
    // A piece that is missing or not a regular file is skipped, and so is one whose check fails.
    if (!fs::is_regular_file(de, ec)) continue;
    const fs::path vers = fs::path(destination) / fichier;
    // The parent folder, minia/ or JPEG/, is made before each copy.
    if (auto s = creer_dossiers(vers.parent_path().string()); !s) return s;
    if (auto s = copier_fichier(de.string(), vers.string()); !s) return s;
  }
  return succes();
}

ApercuEcrit apercu_dans(const std::string& dossier) {
  std::error_code ec;
  const std::string index = dossier + "index.html";
  // The index path is given only when index.html exists as a regular file; otherwise it is an
  // empty string.
  return ApercuEcrit{dossier, fs::is_regular_file(index, ec) ? index : std::string()};
}

}  // namespace

PagesApercu pages_apercu(const std::string& titre, const ColourScheme& schema, bool retour_index) {
  const PageTemplates& t = page_templates();
  const std::string& fond = schema.couleur_fond_html;
  PagesApercu p;

  p.frame1 = t.bandeau_entete + titre_html(titre) + t.bandeau_entete_fin + t.bandeau_corps + fond +
             t.bandeau_table;
  // With retour_index, the banner gets an extra centred paragraph cell before its title.
  if (retour_index) p.frame1 += R"( <p align="center"></td>)";
  // The title size and text colour are inserted from the scheme as they stand, while the title
  // itself goes through titre_html.
  p.frame1 += t.bandeau_titre_taille + schema.taille_titre + t.fin_attribut +
              t.titre_couleur_ouvre + schema.couleur_texte_html + ">" + titre_html(titre) +
              t.bandeau_titre_ferme + t.bandeau_fin;

  // The choice page holds one thumbnail from minia/, between two rows with empty links, with CRLF
  // line ends.
  p.framec00 = t.choix_entete + titre_page("choix", titre) + t.choix_entete_fin + t.choix_corps +
               fond + t.choix_table;
  p.framec00 += "\r\n";
  p.framec00 += R"( <tr> <td><p align="center"><a target= "choix"  ></a> </td>    </tr>)";
  p.framec00 += "\r\n";
  p.framec00 += R"(    <tr>        <td width="177"><center>   <img border="2" src= "minia/)";
  p.framec00 += k_miniature + t.choix_image_fin;
  p.framec00 += "\r\n";
  p.framec00 += R"( <tr> <td><p align="center"><a target= "choix"  ></a></td>    </tr>)";
  p.framec00 += "\r\n";
  p.framec00 += t.choix_fin;

  // IMGP0070.JPG serves both as the photo page's title and as its image, which sits beside the
  // page in JPEG/.
  p.photo = t.photo_entete + titre_page(k_photo, titre) + t.photo_entete_fin + t.photo_corps +
            fond + t.photo_corps_fin + k_photo + t.photo_image + k_photo + t.photo_image_fin +
            t.photo_fin;
  return p;
}

Result<ApercuEcrit> ecrire_apercu(const std::string& chemin_appli,
                                  const std::string& dossier_secours, const std::string& titre,
                                  const ColourScheme& schema, bool retour_index) {
  const PagesApercu pages = pages_apercu(titre, schema, retour_index);
  // The first attempt is web-test/ in the program folder, where the fixed part already lies.
  const std::string dossier = avec_barre_finale(chemin_appli) + "web-test/";
  const Status ici = ecrire_pages(dossier, pages);
  if (ici) return apercu_dans(dossier);

  const std::string secours = avec_barre_finale(dossier_secours);
  // No second attempt is made without a fallback folder or when it resolves to the same path; the
  // first error is returned.
  if (dossier_secours.empty() || fs::path(secours) == fs::path(dossier)) {
    return echec(ici.error());
  }
  // The fixed part is copied from the program's web-test/ first, since the pages refer to it. When
  // that or the pages fail, both reasons are joined with " ; ".
  Status la = copier_partie_fixe(dossier, secours);
  if (la) la = ecrire_pages(secours, pages);
  if (!la) return echec(ici.error() + " ; " + la.error());
  return apercu_dans(secours);
}

Result<std::string> dossier_apercu_utilisateur() {
  std::string base;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* maison = std::getenv("HOME");
  // XDG_CACHE_HOME counts only when it is absolute; otherwise a non-empty HOME is used, so
  // HOME=/home/x gives "/home/x/.cache/galerion/web-test/".
  if (cache != nullptr && cache[0] == '/') {
    base = cache;
  } else if (maison != nullptr && maison[0] != '\0') {
    base = avec_barre_finale(maison) + ".cache";
  } else {
    return echec(
        "Impossible de trouver un dossier pour l'aperçu : ni XDG_CACHE_HOME ni HOME ne sont "
        "définis");
  }
  return avec_barre_finale(base) + "galerion/web-test/";
}

}  // namespace galerion
