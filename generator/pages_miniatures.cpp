// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/pages_miniatures.h"

#include "commun/texte.h"

namespace galerion {
namespace {

// The page layout below hard-codes two rows of four and a row break after the fourth cell, so this
// count cannot change by itself.
constexpr std::size_t k_par_page = 8;

// The page's body opens on the chosen background: the image only when one is chosen.
const std::string& corps_page(const RunContext& c) {
  return c.reglages.couleurs.fond_image ? c.t.corps_page_fond : c.t.corps_page;
}

std::string tete_page(const RunContext& c, const std::string& numero) {
  const auto& t = c.t;
  // numero is the two-digit page number; it appears both in the window title ("page03") and in the
  // centred heading.
  return t.entete_page + titre_page("page" + numero, c.titre) + corps_page(c) +
         c.reglages.couleurs.couleur_fond_html + t.corps_page_fin + t.centre_ouvre + "page" +
         numero + t.centre_ferme + t.tableau_ouvre;
}

// One photo's cell. The FTP link captions of a full page's first row end with a blank.
std::string cellule(const RunContext& c, std::size_t i, bool premiere_rangee) {
  const auto& t = c.t;
  const auto& r = c.reglages;
  // Names in addresses are URL-encoded; the name shown stays as it is, escaped. The FTP
  // links name the original file as it is on the disk.
  const std::string nom = echapper_html(c.nom_montre_de(i));
  const std::string url = encoder_url(c.nom_affiche_de(i));
  const std::string original = encoder_url(c.photos.at(i));
  // Only the first row of a full page gets the trailing blank; a partial last page passes false
  // for every cell.
  const std::string blanc = premiere_rangee ? " " : "";
  // With the option off, each FTP link becomes a single blank, so a cell always holds two pieces
  // after the name.
  const std::string lien_ftp1 = r.Check5 ? "<br><a href=\"" + echapper_html(sans_blancs(r.Text1)) +
                                               original + "\">Originale (FTP)</a>" + blanc
                                         : " ";
  const std::string lien_ftp2 = r.Check6 ? "<br><a href=\"" + echapper_html(sans_blancs(r.Text2)) +
                                               original + "\">Résolution + (FTP)</a>" + blanc
                                         : " ";
  // The cell links to the photo page, shows the copy in mini/ under its URL-encoded displayed
  // name, and is captioned with the escaped shown name.
  return t.cellule_lien + encoder_url(c.nom_page_de(i)) + t.cellule_image + "mini/" + url +
         t.cellule_image_fin + nom + lien_ftp1 + lien_ftp2 + t.cellule_fin;
}

std::string lien_precedent(const RunContext& c, std::size_t p) {
  // The first page gets the fixed start-of-list navigation; page 3, for example, links back to
  // page02.html.
  if (p == 1) return c.t.nav_debut;
  const std::size_t precedente = p - 1;
  return c.t.nav_precedente + "page" + deux_chiffres(static_cast<long>(precedente)) + ".html" +
         c.t.nav_precedente_fin;
}

}  // namespace

// Example with 19 photos: pages_pleines = 2, reste = 3, nb_pages = 3; pages 1 and 2 hold photos 0
// to 15, and page 3 holds photos 16 to 18 followed by five empty cells. No photos gives an empty
// list.
std::vector<PageSite> pages_miniatures(const RunContext& c) {
  const auto& t = c.t;
  const std::size_t n = c.photos.size();
  const std::size_t pages_pleines = n / k_par_page;
  const std::size_t reste = n - k_par_page * pages_pleines;
  const std::size_t nb_pages = pages_pleines + (reste != 0 ? 1 : 0);
  std::vector<PageSite> pages;
  std::size_t indice = 0;

  for (std::size_t p = 1; p <= pages_pleines; ++p) {
    const std::string numero = deux_chiffres(static_cast<long>(p));
    std::string texte = tete_page(c, numero);
    for (int rangee = 0; rangee < 2; ++rangee) {
      // indice runs on across every page and row, so each cell takes the next photo in order;
      // after the full pages it equals 8 × pages_pleines.
      for (int k = 0; k < 4; ++k, ++indice) {
        texte += cellule(c, indice, rangee == 0);
        c.message(" création miniature " + c.nom_affiche_de(indice));
      }
      // After the first row, the row is closed and a second one opened; after the second, the row
      // and the table are closed.
      texte += rangee == 0 ? t.ligne_ferme + t.ligne_ouvre : t.ligne_ferme + t.tableau_ferme;
    }
    texte += lien_precedent(c, p);
    // A full page links forward unless it is the last one; when the photo count is a multiple of
    // eight, the last full page ends with the end-of-list navigation.
    if (p != nb_pages) {
      texte += t.nav_suivante + "page" + deux_chiffres(static_cast<long>(p + 1)) + ".html" +
               t.nav_suivante_fin + t.fin_page;
    } else {
      texte += t.nav_fin + t.fin_page;
    }
    pages.push_back({c.rep_web + "page" + numero + ".html", std::move(texte)});
    // indice has already moved past the page, so indice - 1 names its last photo.
    c.message("création des pages miniatures " + c.nom_affiche_de(indice - 1));
  }

  if (reste != 0) {
    const std::size_t p = pages_pleines + 1;
    const std::string numero = deux_chiffres(static_cast<long>(p));
    std::string texte = tete_page(c, numero);
    for (std::size_t k = 1; k <= reste; ++k, ++indice) {
      texte += cellule(c, indice, false);
      if (k == 4) texte += t.ligne_ferme + t.ligne_ouvre;
      c.message(" création miniature " + c.nom_affiche_de(indice));
      // Each photo of the partial page is reported twice: once by displayed name, then by its
      // 1-based number.
      c.message(" création miniature " + std::to_string(indice + 1));
    }
    // Empty cells fill the page up to eight, breaking the row after position 4 if the photos did
    // not reach it; with reste = 3, positions 4 to 8 are empty and the break follows position 4.
    for (std::size_t position = reste + 1; position <= k_par_page; ++position) {
      texte += t.cellule_vide;
      if (position == 4) texte += t.ligne_ferme + t.ligne_ouvre;
    }
    texte += t.ligne_ferme + t.tableau_ferme + lien_precedent(c, p) + t.nav_fin + t.fin_page;
    pages.push_back({c.rep_web + "page" + numero + ".html", std::move(texte)});
  }
  return pages;
}

PageSite page_debut(const RunContext& c) {
  const auto& t = c.t;
  const auto& r = c.reglages;
  const std::size_t n = c.photos.size();
  // The page count uses the same rounding up as pages_miniatures, so every link below points to a
  // page that is written.
  const std::size_t nb_pages = n / k_par_page + (n % k_par_page != 0 ? 1 : 0);

  // The link address goes through sans_blancs, while the text shows Text1 as entered; with the
  // option off, the block is a single blank.
  const std::string bloc_ftp1 =
      r.Check5 ? "<br><br><center><a href=\"" + sans_blancs(r.Text1) +
                     "\">le lien FTP des photos originales est : " + r.Text1 + "<br>"
               : " ";
  const std::string bloc_ftp2 =
      r.Check6 ? "<br><center><a href=\"" + sans_blancs(r.Text2) +
                     "\">le lien FTP des photos de  résolution  intermédiare est : " + r.Text2 +
                     "<br>" + "<br>"
               : " ";
  std::string texte = t.entete_page + titre_html(c.titre) + corps_page(c) +
                      r.couleurs.couleur_fond_html + t.corps_page_fin + t.titre_album_defaut +
                      t.titre_album_ouvre + r.couleurs.couleur_texte_html + t.chevron +
                      echapper_html(c.titre) + t.titre_album_ferme + t.tableau_ouvre + bloc_ftp1 +
                      bloc_ftp2;
  for (std::size_t p = 1; p <= nb_pages; ++p) {
    const std::string numero = deux_chiffres(static_cast<long>(p));
    texte += t.lien_cellule + "page" + numero + ".html" + t.lien_cellule_milieu + "page" + numero +
             t.lien_cellule_fin;
    // The page links are laid out four to a row.
    if (p % 4 == 0) texte += t.ligne_ferme + t.ligne_ouvre;
  }
  texte += t.ligne_ferme + t.tableau_ferme + t.pied_ouvre;
  if (r.diaporama) texte += t.pied_diaporama;
  if (r.Check1) texte += t.pied_retour_index;
  // The author's links only where this build has them.
  if (r.Check2) {
    if (k_auteur_email[0] != '\0') texte += t.pied_email;
    if (k_auteur_site[0] != '\0') texte += t.pied_site + t.pied_portail;
  }
  texte += t.fin_page_pied;
  return {c.rep_web + "page00.html", std::move(texte)};
}

}  // namespace galerion
