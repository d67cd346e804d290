// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/pages_adaptatives.h"

#include <cstdio>

#include "commun/texte.h"
#include "generator/pages_photos.h"

namespace galerion {
namespace {

// Heights the photo view gives its bars; the stylesheet uses the same through --barre and
// --legende, and sizes must know them to tell the browser how wide the photo will be shown.
constexpr double k_barre_rem = 3.5;
constexpr double k_ligne_legende_rem = 1.5;
constexpr double k_marge_legende_rem = 1;

// Column widths of the album grid (adaptatif.css): 2 columns, then 3, 4, 5 and 6 as the
// window widens.
constexpr const char* k_sizes_vignette =
    "(min-width: 1500px) 17vw, (min-width: 1200px) 20vw, (min-width: 900px) 25vw, "
    "(min-width: 600px) 34vw, 50vw";

std::string nombre(double v) {
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.4g", v);
  return tampon;
}

std::string attributs_taille(const std::optional<PictureSize>& taille, int largeur) {
  if (!taille) return {};
  const PictureSize t = taille_copie(*taille, largeur);
  return " width=\"" + std::to_string(t.width) + "\" height=\"" + std::to_string(t.height) + "\"";
}

struct Copie {
  const char* dossier;
  int largeur;  // requested
};

// The srcset of a photo's copies, each described by its true width: a photo narrower than a
// request gives a copy of its own width, and copies of the same width are listed once (the
// smaller folder), since the browser drops a list with two equal widths.
std::string srcset(std::initializer_list<Copie> copies, const std::string& nom,
                   const std::optional<PictureSize>& taille) {
  std::string s;
  int precedente = 0;
  for (const Copie& copie : copies) {
    const int largeur = taille ? taille_copie(*taille, copie.largeur).width : copie.largeur;
    if (largeur == precedente) continue;
    if (!s.empty()) s += ", ";
    s += copie.dossier + nom + " " + std::to_string(largeur) + "w";
    precedente = largeur;
  }
  return s;
}

// Text for alt: the title, or the name when there is none.
std::string nom_image(const RunContext& c, std::size_t i, const std::vector<VuePhoto>& vues) {
  const std::string& titre = vues[i].textes.titre;
  return echapper_html(titre.empty() ? c.nom_montre_de(i) : titre);
}

std::string tete(const std::string& titre, const std::string& racine, const std::string& classe,
                 const std::string& style) {
  return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"Galerion\">\n"
         "<title>" +
         titre + "</title>\n<link rel=\"icon\" href=\"" + racine +
         "adaptatif-icone.svg\" type=\"image/svg+xml\">\n<link rel=\"stylesheet\" href=\"" +
         racine + "adaptatif.css\">\n<script src=\"" + racine +
         "adaptatif.js\" defer></script>\n</head>\n<body class=\"" + classe + "\"" + style + ">\n";
}

// The slideshow button: the script shows it; without a script it would do nothing.
constexpr const char* k_bouton_diaporama =
    "<button type=\"button\" class=\"bouton diaporama\" data-diaporama hidden>Diaporama</button>";

// Lines of caption the photo view keeps room for: the title and date share one, the comment
// gets two (a longer one scrolls inside the caption), the FTP links one.
int lignes_legende(const TextesPhoto& t, bool liens) {
  return (t.titre.empty() && t.date.empty() ? 0 : 1) + (t.commentaire.empty() ? 0 : 2) +
         (liens ? 1 : 0);
}

std::string lien_ftp(const std::string& adresse, const std::string& nom, const char* texte) {
  return "<a href=\"" + echapper_html(sans_blancs(adresse)) + encoder_url(nom) + "\">" + texte +
         "</a>";
}

}  // namespace

PictureSize taille_copie(const PictureSize& originale, int largeur_demandee) {
  if (largeur_demandee >= originale.width) return originale;
  const long long l = largeur_demandee;
  const long long h = (2 * l * originale.height + originale.width) / (2LL * originale.width);
  return {largeur_demandee, static_cast<int>(h < 1 ? 1 : h)};
}

PageSite page_album_adaptatif(const RunContext& c, const std::vector<VuePhoto>& vues,
                              const std::string& nom_fichier) {
  const std::string titre = titre_html(c.titre);
  std::string s = tete(titre, "", "album", "");
  s += "<header class=\"barre\"><h1>" + titre + "</h1>" + k_bouton_diaporama + "</header>\n";
  s += "<main>\n<ul class=\"grille\">\n";
  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    const std::string nom = encoder_url(c.nom_affiche_de(i));
    // A video's thumbnail carries the play mark; its larger copies do not, so it has no other.
    s += "<li><a href=\"adaptatif/" + encoder_url(c.nom_page_de(i)) + "\"><img src=\"vignettes/" +
         nom + "\" srcset=\"" +
         (c.est_video(i) ? srcset({{"vignettes/", k_largeur_vignette}}, nom, vues[i].taille)
                         : srcset({{"vignettes/", k_largeur_vignette}, {"jpeg/", k_largeur_jpeg}},
                                  nom, vues[i].taille)) +
         "\" sizes=\"" + k_sizes_vignette + "\"" +
         attributs_taille(vues[i].taille, k_largeur_vignette) + " alt=\"" + nom_image(c, i, vues) +
         "\"" + (i < k_vignettes_immediates ? "" : " loading=\"lazy\"") +
         " decoding=\"async\"></a></li>\n";
  }
  s += "</ul>\n</main>\n</body>\n</html>\n";
  return {c.rep_web + nom_fichier, std::move(s)};
}

PageSite page_vue_adaptative(const RunContext& c, std::size_t i,
                             const std::vector<VuePhoto>& vues) {
  const std::size_t n = c.photos.size();
  const std::size_t precedente = (i + n - 1) % n;
  const std::size_t suivante = (i + 1) % n;
  const TextesPhoto& t = vues[i].textes;
  const std::string nom = encoder_url(c.nom_affiche_de(i));
  const auto& r = c.reglages;
  std::string liens;
  if (r.Check6) liens += lien_ftp(r.Text2, c.nom_affiche_de(i), "Résolution + (FTP)");
  if (r.Check5) liens += lien_ftp(r.Text1, c.nom_affiche_de(i), "Originale (FTP)");
  const int lignes = lignes_legende(t, !liens.empty());
  const double legende_rem = lignes == 0 ? 0 : lignes * k_ligne_legende_rem + k_marge_legende_rem;

  // Proportions of the picture, so that sizes gives the width it is shown at: the whole
  // width, or less when the height is what limits it.
  auto sizes_de = [&](std::size_t k) {
    const auto& taille = vues[k].taille;
    const double rapport = taille ? static_cast<double>(taille->width) / taille->height : 1.5;
    return "min(100vw, calc((100vh - " + nombre(k_barre_rem + legende_rem) + "rem) * " +
           nombre(rapport) + "))";
  };
  auto srcset_de = [&](std::size_t k) {
    return srcset({{"../jpeg/", k_largeur_jpeg}, {"../grand/", k_largeur_grande}},
                  encoder_url(c.nom_affiche_de(k)), vues[k].taille);
  };
  auto lien = [&](std::size_t k, const char* classe, const char* rel, const char* texte,
                  const char* fleche) {
    return "<a class=\"" + std::string(classe) + "\" rel=\"" + rel + "\" href=\"" +
           encoder_url(c.nom_page_de(k)) + "\" aria-label=\"" + texte + " : " +
           nom_image(c, k, vues) + "\" data-srcset=\"" + srcset_de(k) + "\" data-sizes=\"" +
           sizes_de(k) + "\"><span aria-hidden=\"true\">" + fleche + "</span></a>";
  };

  std::string s = tete(titre_page(nom_image(c, i, vues), c.titre), "../", "vue",
                       " style=\"--legende: " + nombre(legende_rem) + "rem\" data-numero=\"" +
                           std::to_string(i) + "\"");
  s += "<header class=\"barre\"><a class=\"bouton index\" href=\"../album.html\">"
       "<span aria-hidden=\"true\">&#8592; </span>Index</a><span class=\"position\">" +
       std::to_string(i + 1) + " / " + std::to_string(n) + "</span>" + k_bouton_diaporama +
       "</header>\n";
  if (c.est_video(i)) {
    s += "<main class=\"photo video\">\n" + lecteur_video(c, i, "../", "jpeg") + "\n";
  } else {
    s += "<main class=\"photo\">\n<img src=\"../jpeg/" + nom + "\" srcset=\"" + srcset_de(i) +
         "\" sizes=\"" + sizes_de(i) + "\"" + attributs_taille(vues[i].taille, k_largeur_grande) +
         " alt=\"" + nom_image(c, i, vues) + "\">\n";
  }
  s += lien(precedente, "precedente", "prev", "Photo précédente", "&#8249;") + "\n";
  s += lien(suivante, "suivante", "next", "Photo suivante", "&#8250;") + "\n</main>\n";

  if (lignes > 0) {
    s += "<footer class=\"legende\">";
    if (!t.titre.empty() || !t.date.empty()) {
      s += "<p class=\"ligne\"><span class=\"titre\">" + echapper_html(t.titre) +
           "</span><span class=\"date\">" + echapper_html(t.date) + "</span></p>";
    }
    if (!t.commentaire.empty()) {
      s += "<p class=\"commentaire\">" + echapper_html(t.commentaire) + "</p>";
    }
    if (!liens.empty()) s += "<p class=\"liens\">" + liens + "</p>";
    s += "</footer>\n";
  }
  s += "</body>\n</html>\n";
  return {c.rep_web + "adaptatif/" + c.nom_page_de(i), std::move(s)};
}

}  // namespace galerion
