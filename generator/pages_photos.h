// SPDX-License-Identifier: GPL-3.0-or-later
// Photo pages: one page per photo in the jpeg folder (file name, title, date, the 640-pixel
// copy, the comment and the optional FTP links), and the slideshow's title list titre.dat.
#pragma once

#include <string>
#include <vector>

#include "exif/proprietes_exif.h"
#include "generator/contexte_realisation.h"

namespace galerion {

// The texts a photo page shows, already chosen by the tick boxes (untrimmed input).
struct TextesPhoto {
  std::string titre;
  std::string commentaire;
  std::string date;
};

// Applies the tick boxes and the slideshow rule to what the photo holds: the title, comment
// and date are trimmed; with titres_diaporama an empty title becomes the photo's name.
TextesPhoto textes_photo(const RunContext& c, std::size_t i, const ProprietesPhoto& lu);

// The page of photo i (path rep_jpeg + nom_page).
PageSite page_photo(const RunContext& c, std::size_t i, const TextesPhoto& textes);

// The player of video i for a page at `racine` from the site folder ("../" from a folder of
// the site): its web version, with its copy in `dossier_poster` ("jpeg"...) shown before it
// plays, at that copy's size.
std::string lecteur_video(const RunContext& c, std::size_t i, const std::string& racine,
                          const std::string& dossier_poster);

// True when the photo's metadata is needed at all.
bool lecture_proprietes_utile(const AlbumSettings& r);

// Line 1 of titre.dat: the photo count between two blanks.
std::string entete_titres(std::size_t nb_photos);

// A title as one line of titre.dat: line breaks become blanks, markup is escaped.
std::string ligne_titre(std::string titre);

}  // namespace galerion
