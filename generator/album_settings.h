// SPDX-License-Identifier: GPL-3.0-or-later
// The user's choices for one album (AlbumSettings, ColourScheme), named after the window
// controls they come from, with the window's design defaults. The window and galerion-cli
// fill the same record, so the same choices give the same site.
#pragma once

#include <string>

#include "colour/schema_couleurs.h"

namespace galerion {

// Page format (Option1).
enum FormatPages : int {
  k_format_cadres = 0,      // "Avec cadres ( index.html )"
  k_format_sans_cadre = 1,  // "Sans cadre (page00.html)"
  k_format_les_deux = 2,    // "Les deux"
};

struct AlbumSettings {
  std::string Titre_album = "Mes dernières vacances";
  std::string Dir1;  // photo folder (rep_photos)
  std::string Dir2;  // output folder (rep_web)
  int Option1 = k_format_cadres;
  // The adaptive format (phone, tablet, desktop), written besides the format of Option1;
  // with adaptatif_seul, alone: Option1 is then not used (see generator/page_formats.h).
  bool adaptatif = false;
  bool adaptatif_seul = false;
  std::string Text5 = "4";  // thumbnails per choice frame, normalised at the start of a run
  bool Check1 = true;   // link back to ../index.html
  bool Check2 = true;   // the author's links footer
  bool Check3 = true;   // name part in capitals
  bool Check4 = true;   // extension in capitals
  bool Check5 = false;  // link to the full-size photo (Text1)
  bool Check6 = false;  // link to the better-resolution photo (Text2)
  bool Check7 = false;  // one choice frame with every thumbnail
  std::string Text1 = "ftp://ftp.mon-site.fr/repertoire1/";
  std::string Text2 = "ftp://ftp.mon-site.fr/repertoire2/";
  bool photo_titre = true;
  bool photo_commentaire = true;
  bool Photo_date = true;
  bool titres_diaporama = true;
  // Captions also from XMP, IPTC and .xmp sidecar files; false: XPTitle/XPComment only.
  bool legendes_etendues = true;
  bool diaporama = false;
  // The motion parts of Live Photos (a MOV beside a photo of the same name) published as
  // videos of their own too.
  bool videos_live = false;
  std::string Text6 = "4";  // seconds per slideshow photo, as typed
  int Option3 = k_son_aucun;
  ColourScheme couleurs;
};

// The ranges of Text5, Text6 and the title size are in generator/regles_reglages.h.

// Text5 rule: numeric value (leading blanks skipped, longest leading number, 0 when none)
// brought into k_regle_miniatures (4 to 32).
int normaliser_nb_miniatures(const std::string& text5);

// Title-size rule: the numeric value brought into k_regle_taille_titre (1 to 7), written
// with one blank before it (" 7"), as the banner carries it.
std::string normaliser_taille_titre(const std::string& taille);

// Pages per photo of the progress: 2 for one format, 3 for both.
int pas_par_photo(int format_pages);

}  // namespace galerion
