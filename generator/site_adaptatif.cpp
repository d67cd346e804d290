// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/site_adaptatif.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "colour/contraste.h"
#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "exif/proprietes_exif.h"
#include "legendes/proprietes_photo.h"

namespace galerion {
namespace {

// HTML font sizes 1 to 7 of the other formats' title, in rem.
constexpr double k_tailles_titre[] = {0.8, 1, 1.15, 1.35, 1.6, 2, 2.6};

Result<std::string> lire_fichier(const std::string& chemin) {
  // Binary mode keeps the bytes unchanged, which the copied script and icon need.
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return echec("Impossible de lire « " + chemin + " » : " + raison_systeme(errno));
  std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A read error after a successful open is reported without a system reason.
  if (f.bad()) return echec("Impossible de lire « " + chemin + " ».");
  return octets;
}

// A JavaScript string literal (valid JSON too).
std::string chaine_js(std::string_view texte) {
  std::string s = "\"";
  for (const char ch : texte) {
    const auto o = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (o < 0x20) {
      char tampon[8];
      std::snprintf(tampon, sizeof tampon, "\\u%04X", o);
      s += tampon;
    } else {
      s += ch;
    }
  }
  return s + "\"";
}

std::string diese(const Rgb& c) { return "#" + texte_couleur_html(c); }

}  // namespace

void ajouter_sorties_adaptatives(TacheImage& tache, const std::string& rep_web,
                                 const std::string& nom, bool video) {
  // Only the 400-pixel copy carries the video flag.
  tache.sorties.push_back({k_largeur_grande, rep_web + k_dossier_grand + "/" + nom});
  tache.sorties.push_back({k_largeur_vignette, rep_web + k_dossier_vignettes + "/" + nom, video});
  // The sort is by width, largest first. Because it is stable, outputs of equal width keep their
  // order, including those already in the job.
  std::stable_sort(
      tache.sorties.begin(), tache.sorties.end(),
      [](const SortieImage& a, const SortieImage& b) { return a.largeur > b.largeur; });
}

std::string entete_feuille_adaptative(const RunContext& c) {
  const auto& couleurs = c.reglages.couleurs;
  const Rgb fond = lire_couleur_html(couleurs.couleur_fond_html);
  const Rgb texte = couleur_lisible(lire_couleur_html(couleurs.couleur_texte_html), fond);
  // The title size is read from text, rounded and clamped to 1..7, then used as an index into the
  // seven-entry table: "5" gives "1.6rem", "9" gives "2.6rem", and "2" gives "1rem" because of
  // "%.4g".
  const int taille =
      std::clamp(static_cast<int>(std::lround(valeur_numerique(couleurs.taille_titre))), 1, 7);
  char titre[16];
  std::snprintf(titre, sizeof titre, "%.4grem", k_tailles_titre[taille - 1]);
  std::string s = "/* Couleurs et titre de l'album, écrits par Galerion. */\n:root {\n  --fond: " +
                  diese(fond) + ";\n  --texte: " + diese(texte) + ";\n  --titre: " + titre + ";\n";
  // The background image is always back.gif in the site folder, and is named only when fond_image
  // is set.
  s += couleurs.fond_image ? "  --image-fond: url(\"back.gif\");\n" : "  --image-fond: none;\n";
  return s + "}\n";
}

std::string liste_diaporama_adaptatif(const RunContext& c, const std::vector<VuePhoto>& vues) {
  // Here the delay is clamped to 1..3600, not to the 2..60 of k_regle_duree_diaporama, and "%g"
  // writes it plainly, for example "2.5". vues must hold an entry for every photo.
  const double duree = std::clamp(valeur_numerique(c.reglages.Text6), 1.0, 3600.0);
  char texte_duree[32];
  std::snprintf(texte_duree, sizeof texte_duree, "%g", duree);
  std::string s =
      "window.galerionDiaporama = {\"duree\": " + std::string(texte_duree) + ", \"photos\": [\n";
  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    const auto& taille = vues[i].taille;
    const std::string& titre = vues[i].textes.titre;
    // An empty title falls back to nom_montre_de, and a missing size is written as 0 by 0. A comma
    // follows every entry but the last, so the list stays valid JSON.
    s += "{\"nom\": " + chaine_js(encoder_url(c.nom_affiche_de(i))) +
         ", \"titre\": " + chaine_js(titre.empty() ? c.nom_montre_de(i) : titre) +
         ", \"largeur\": " + std::to_string(taille ? taille->width : 0) +
         ", \"hauteur\": " + std::to_string(taille ? taille->height : 0) +
         (c.est_video(i) ? ", \"video\": true}" : "}") + (i + 1 < c.photos.size() ? ",\n" : "\n");
  }
  return s + "]};\n";
}

Status ecrire_site_adaptatif(const RunContext& c, bool seul, const ActionsAdaptatives& a) {
  c.message("création des pages adaptatives ");
  // The adaptatif folder is made first. Any failed step below returns at once and leaves behind
  // whatever it has already written.
  if (auto s = creer_dossier(c.rep_web + "adaptatif"); !s.ok()) return s;

  // Properties are read only when the settings make use of them; otherwise each photo gets an
  // empty ProprietesPhoto.
  const bool lire = lecture_proprietes_utile(c.reglages);
  std::vector<VuePhoto> vues(c.photos.size());
  // Every text and size is gathered before any page is written, because each view page is built
  // from the whole vues list.
  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    const std::string source = c.rep_photos + c.photos[i];
    vues[i].textes = textes_photo(
        c, i, lire ? proprietes_photo(source, c.reglages.legendes_etendues) : ProprietesPhoto{});
    // A video's size is its poster's, as the run made it.
    vues[i].taille =
        c.est_video(i) ? UprightSizeOfJpeg(c.rep_web + k_dossier_grand + "/" + c.nom_affiche_de(i))
                       : UprightSizeOfJpeg(source);
  }

  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    c.message("création page adaptative " + c.nom_affiche_de(i));
    const PageSite vue = page_vue_adaptative(c, i, vues);
    // Each view page is written before its photo's resizer job is started.
    if (auto s = a.ecrire(vue.chemin, vue.texte); !s.ok()) return s;
    if (auto s = a.images(i); !s.ok()) return s;
  }

  // The stylesheet from the program folder is written after the generated colour header, so its
  // rules can use those properties.
  auto feuille = lire_fichier(c.chemin_appli + "adaptatif.css");
  if (!feuille.ok()) return echec(feuille.error());
  if (auto s = a.ecrire(c.rep_web + "adaptatif.css", entete_feuille_adaptative(c) + *feuille);
      !s.ok()) {
    return s;
  }
  for (const char* nom : {"adaptatif.js", "adaptatif-icone.svg"}) {
    auto octets = lire_fichier(c.chemin_appli + nom);
    if (!octets.ok()) return echec(octets.error());
    if (auto s = a.ecrire(c.rep_web + nom, *octets); !s.ok()) return s;
  }
  if (auto s = a.ecrire(c.rep_web + "adaptatif-diaporama.js", liste_diaporama_adaptatif(c, vues));
      !s.ok()) {
    return s;
  }
  c.message("création page album ");
  // album.html is always written; index.html is the same page built under its own name, and only
  // when this is the only format.
  std::vector<std::string> entrees{"album.html"};
  if (seul) entrees.emplace_back("index.html");
  for (const auto& nom : entrees) {
    const PageSite album = page_album_adaptatif(c, vues, nom);
    if (auto s = a.ecrire(album.chemin, album.texte); !s.ok()) return s;
  }
  return succes();
}

}  // namespace galerion
