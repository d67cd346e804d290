// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/pages_photos.h"

#include "commun/texte.h"
#include "exif/picture_size.h"
#include "generator/noms_photos.h"

namespace galerion {

// The video is looked for under racine + k_dossier_videos, named by nom_video of the displayed
// name. Width and height come from reading the poster file under rep_web + dossier_poster at
// generation time, so they are present only if that copy is already written and readable.
std::string lecteur_video(const RunContext& c, std::size_t i, const std::string& racine,
                          const std::string& dossier_poster) {
  const std::string nom = c.nom_affiche_de(i);
  const std::string video =
      echapper_html(racine + k_dossier_videos + "/" + encoder_url(nom_video(nom)));
  std::string taille;
  if (const auto t = UprightSizeOfJpeg(c.rep_web + dossier_poster + "/" + nom)) {
    taille =
        " width=\"" + std::to_string(t->width) + "\" height=\"" + std::to_string(t->height) + "\"";
  }
  // Only the first bytes are fetched before a visitor presses play; without a player, a
  // plain link to the file.
  return "<video controls preload=\"metadata\" poster=\"" +
         echapper_html(racine + dossier_poster + "/" + encoder_url(nom)) + "\"" + taille +
         "><source src=\"" + video + "\" type=\"video/mp4\"><a href=\"" + video +
         "\">Voir la vidéo</a></video>";
}

// True when any of the four settings that textes_photo consults is on.
bool lecture_proprietes_utile(const AlbumSettings& r) {
  return r.photo_titre || r.photo_commentaire || r.Photo_date || r.titres_diaporama;
}

TextesPhoto textes_photo(const RunContext& c, std::size_t i, const ProprietesPhoto& lu) {
  const auto& r = c.reglages;
  TextesPhoto t;
  if (r.photo_titre) t.titre = sans_blancs(lu.titre);
  if (r.photo_commentaire) t.commentaire = sans_blancs(lu.commentaire);
  if (r.Photo_date) t.date = sans_blancs(lu.date);
  // With slideshow titles on, an empty title falls back to the shown name, even when photo titles
  // are off.
  if (r.titres_diaporama && t.titre.empty()) t.titre = c.nom_montre_de(i);
  return t;
}

// The page is written under rep_jpeg; for a video it loads the player with "../" as root and the
// poster from jpeg.
PageSite page_photo(const RunContext& c, std::size_t i, const TextesPhoto& textes) {
  const auto& t = c.t;
  const auto& r = c.reglages;
  const std::string nom = echapper_html(c.nom_montre_de(i));
  // The FTP links name the original file as it is on the disk, letter case included.
  const std::string original = encoder_url(c.photos.at(i));
  const std::string lien_original = r.Check5
                                        ? "<br><a href=\"" + echapper_html(sans_blancs(r.Text1)) +
                                              original + "\">Originale (FTP)</a> "
                                        : " ";
  const std::string lien_resolution = r.Check6
                                          ? "<br><a href=\"" + echapper_html(sans_blancs(r.Text2)) +
                                                original + "\">Résolution + (FTP)</a> "
                                          : " ";
  std::string texte = t.photo_entete + titre_page(nom, c.titre) + t.photo_entete_fin +
                      (r.couleurs.fond_image ? t.photo_corps_fond : t.photo_corps) +
                      r.couleurs.couleur_fond_html + t.photo_corps_fin;
  texte += t.photo_bandeau + nom + t.photo_bandeau_titre + r.couleurs.couleur_texte_html +
           t.photo_bandeau_taille + echapper_html(textes.titre) + t.photo_bandeau_date +
           echapper_html(textes.date) + t.photo_bandeau_fin;
  if (c.est_video(i)) {
    texte += "<p>" + lecteur_video(c, i, "../", "jpeg") + "<br>";
  } else {
    texte += t.photo_image + encoder_url(c.nom_affiche_de(i)) + t.photo_image_fin;
  }
  texte +=
      t.photo_commentaire_ouvre + echapper_html(textes.commentaire) + t.photo_commentaire_ferme;
  // The intermediate-resolution link is printed before the original's, the reverse of the order in
  // which they are built.
  texte += lien_resolution + lien_original + t.photo_fin;
  return {c.rep_jpeg + c.nom_page_de(i), std::move(texte)};
}

// The photo count between two blanks; 12 gives " 12 ".
std::string entete_titres(std::size_t nb_photos) { return " " + std::to_string(nb_photos) + " "; }

std::string ligne_titre(std::string titre) {
  // Line breaks become blanks, so each title stays on one line of the file.
  for (char& ch : titre) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  // Escaped here too: served without a content type, the file may be read as a page.
  return echapper_html(titre);
}

}  // namespace galerion
