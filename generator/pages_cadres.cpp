// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/pages_cadres.h"

#include "generator/saisie_nombres.h"

namespace galerion {

// Builds framep.html by joining fixed text pieces from c.t around the page title;
// premiere_page_photo goes in as given, between the frameset text and its closing text, with no
// escaping or URL encoding.
PageSite g_framep(const RunContext& c, const std::string& premiere_page_photo) {
  const auto& t = c.t;
  return {c.rep_web + "framep.html", t.cadre_entete + titre_page("Page photo", c.titre) +
                                         t.cadre_cadres + premiere_page_photo + t.cadre_fin +
                                         t.choix_fin};
}

// Each value other than the three sound constants, the "no sound" choice included, gives an empty
// name, and callers read an empty name as no sound.
std::string fichier_son_site(int option3) {
  switch (option3) {
    case k_son_wav:
      return "son.wav";
    case k_son_mp3:
      return "son.mp3";
    case k_son_mid:
      return "son.mid";
    default:
      return {};
  }
}

std::string bandeau_son(const RunContext& c) {
  const auto& t = c.t;
  const std::string son = fichier_son_site(c.reglages.Option3);
  const std::string entete = t.bandeau_entete + titre_html(c.titre) + t.bandeau_entete_fin;
  // The body opening with the background image is used only when one is chosen; the other has
  // none.
  const std::string& corps =
      c.reglages.couleurs.fond_image ? t.bandeau_corps_fond : t.bandeau_corps;
  // Without sound the head gains a blank.
  if (son.empty()) return entete + " " + corps;
  // The bgsound tag sits between the head and the body opening, so it is emitted for MIDI as well
  // as for WAV and MP3; loop=-1 repeats the sound without end.
  return entete + "<bgsound src=\"" + son + "\" loop=-1>" + corps;
}

PageSite page_bandeau(const RunContext& c, const std::string& bandeau) {
  const auto& t = c.t;
  const auto& r = c.reglages;
  // The background colour value follows the banner text directly, so the banner text passed in
  // must end where that value belongs.
  std::string texte = bandeau + r.couleurs.couleur_fond_html + t.bandeau_table;
  const std::string son = fichier_son_site(r.Option3);
  if (!son.empty() && r.Option3 != k_son_mid) {
    // bgsound plays in no current browser: the same sound as an HTML5 element, with a small
    // control for when the browser's autoplay policy holds it back. No browser plays MIDI
    // in it, so a MIDI sound keeps bgsound alone.
    texte += "<audio src=\"" + son +
             "\" autoplay loop controls style=\"width:100%;max-width:160px;height:28px\"></audio>";
  }
  // Check1 adds the link back to the index, and diaporama adds the slideshow link further down.
  if (r.Check1) texte += t.bandeau_retour_index;
  texte += t.bandeau_titre_taille + r.couleurs.taille_titre + t.fin_attribut +
           t.titre_couleur_ouvre + r.couleurs.couleur_texte_html + t.chevron + titre_html(c.titre) +
           t.bandeau_titre_ferme;
  if (r.diaporama) texte += t.bandeau_diaporama;
  texte += t.bandeau_fin;
  return {c.rep_web + "frame1.html", std::move(texte)};
}

// tour.html, the margin page of the slideshow frameset; like the banner, it opens on the
// background image only when one is chosen.
PageSite page_tour(const RunContext& c) {
  const auto& t = c.t;
  const auto& couleurs = c.reglages.couleurs;
  return {c.rep_web + "tour.html", t.tour_entete + titre_page("tour", c.titre) + t.tour_entete_fin +
                                       (couleurs.fond_image ? t.tour_corps_fond : t.tour_corps) +
                                       couleurs.couleur_fond_html + t.tour_fin};
}

PageSite page_diaporama_php(const RunContext& c) {
  const auto& t = c.t;
  const auto& r = c.reglages;
  // The title is escaped, so it cannot open a PHP block either.
  std::string texte = t.diapo_php_entete + duree_diaporama(r.Text6) + t.diapo_php_style +
                      titre_page("Diaporama", c.titre) + t.diapo_php_style_fin +
                      (r.couleurs.fond_image ? t.bandeau_corps_fond : t.bandeau_corps) +
                      r.couleurs.couleur_fond_html + "\"> <font color=\"#" +
                      r.couleurs.couleur_texte_html + "\" > " +
                      (r.titres_diaporama ? t.diapo_php_titre : t.diapo_php_nom) + t.diapo_php_fin;
  return {c.rep_web + "diaporama.php", std::move(texte)};
}

// Both frameset pages share the same head; the index takes the bare escaped title, and the
// slideshow takes a "Diaporama" page title.
PageSite page_index_cadres(const RunContext& c) {
  const auto& t = c.t;
  return {c.rep_web + "index.html", t.jeu_cadres_entete + titre_html(c.titre) + t.index_cadres};
}

PageSite page_diaporama_cadres(const RunContext& c) {
  const auto& t = c.t;
  return {c.rep_web + "diaporama.html",
          t.jeu_cadres_entete + titre_page("Diaporama", c.titre) + t.diaporama_cadres};
}

}  // namespace galerion
