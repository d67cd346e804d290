// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/cadres_choix.h"

#include <algorithm>

#include "commun/texte.h"

namespace galerion {
namespace {

// Opens a table row whose link targets the frame "choix". Each use appends the page name, the
// closing quote, the link text and the row's end.
constexpr const char* k_lien_ouvre = " <tr> <td><p align=\"center\"><a target= \"choix\"  href= \"";

// The head shared by both frame writers. A background image picks the other body opening, and the
// HTML colour follows before the table opens.
std::string tete(const RunContext& c) {
  const auto& t = c.t;
  return t.choix_entete + titre_page("choix", c.titre) + t.choix_entete_fin +
         (c.reglages.couleurs.fond_image ? t.choix_corps_fond : t.choix_corps) +
         c.reglages.couleurs.couleur_fond_html + t.choix_table;
}

std::string rangee(const RunContext& c, std::size_t i) {
  const auto& t = c.t;
  return t.choix_lien + encoder_url(c.nom_page_de(i)) + t.choix_image + "minia/" +
         encoder_url(c.nom_affiche_de(i)) + t.choix_image_fin;
}

}  // namespace

std::string nom_cadre_choix(long f) { return "framec" + deux_chiffres(f) + ".html"; }

// A worked split: 10 photos at 4 per frame give pleins 2 and reste 2, so 3 frames, the last with
// 2. p is at least 1, so there is no division by zero. With no photos, no frame is returned.
std::vector<PageSite> n_framec(const RunContext& c) {
  const std::size_t n = c.photos.size();
  const std::size_t p = static_cast<std::size_t>(std::max(1, c.nb_miniatures));
  const std::size_t pleins = n / p;
  const std::size_t reste = n - pleins * p;
  const std::size_t nb_cadres = reste == 0 ? pleins : pleins + 1;
  const std::string crlf = "\r\n";
  std::vector<PageSite> cadres;
  for (std::size_t f = 0; f < nb_cadres; ++f) {
    const long fl = static_cast<long>(f);
    std::string texte = tete(c);
    // Every frame but the first links back to the one before it.
    if (f != 0) {
      texte += crlf + k_lien_ouvre + nom_cadre_choix(fl - 1) + "\" >précédentes</a> </td>    </tr>";
    }
    // The last frame holds only the remainder when the photos do not divide evenly.
    const std::size_t compte = (f == nb_cadres - 1 && reste != 0) ? reste : p;
    for (std::size_t k = 0; k < compte; ++k) {
      const std::size_t i = f * p + k;
      texte += crlf + rangee(c, i);
      c.message("création photo du cadre choix " + c.nom_affiche_de(i));
    }
    if (f != nb_cadres - 1) {
      texte += crlf + k_lien_ouvre + nom_cadre_choix(fl + 1) + "\" >suivantes </a></td>    </tr>";
    }
    texte += crlf + c.t.choix_fin;
    cadres.push_back({c.rep_web + nom_cadre_choix(fl), std::move(texte)});
  }
  return cadres;
}

// Rows are joined without CR LF, unlike n_framec. The single frame is always named framec00.html.
PageSite g_framec(const RunContext& c) {
  c.message("création frame choix ");
  std::string texte = tete(c);
  for (std::size_t i = 0; i < c.photos.size(); ++i) {
    texte += rangee(c, i);
    c.message("création photo du cadre choix " + c.nom_affiche_de(i));
  }
  texte += c.t.choix_fin;
  return {c.rep_web + nom_cadre_choix(0), std::move(texte)};
}

}  // namespace galerion
