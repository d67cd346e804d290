// SPDX-License-Identifier: GPL-3.0-or-later
// What the page writers of one run read: the settings snapshot, the values the run derived
// from them at its start, the photo list and the folders. Built once by the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/album_settings.h"
#include "generator/page_templates.h"

namespace galerion {

// Folder of the site that holds the videos' web versions.
inline constexpr const char* k_dossier_videos = "videos";

struct RunContext {
  AlbumSettings reglages;  // snapshot, after the Text5 and title-size normalisation
  const PageTemplates& t = page_templates();

  std::string titre;  // Titre_album without surrounding blanks
  int nb_miniatures = 12;
  std::string chemin_appli;  // program folder, trailing "/"
  std::string rep_photos;    // trailing "/"
  std::string rep_web;       // trailing "/"
  std::string rep_jpeg;
  std::string rep_mini;
  std::string rep_minia;
  std::vector<std::string> photos;  // the published photos: real file names in list order
  std::vector<std::string> noms;    // their published names (nom_affiche, renamed on a
                                    // collision); empty: nom_affiche of each photo
  std::vector<bool> videos;         // which of them are videos; empty: none

  // Message-line texts of the writers, in the order they arise.
  std::function<void(const std::string&)> message = [](const std::string&) {};

  std::string nom_affiche_de(std::size_t i) const;
  std::string nom_page_de(std::size_t i) const;
  // The name pages show for item i: its published name, but a video's without the extension
  // of its poster (the visitor sees a film, not a picture file).
  std::string nom_montre_de(std::size_t i) const;
  bool est_video(std::size_t i) const { return i < videos.size() && videos[i]; }
  // Keeps only the items whose flag is set, the names and video flags with them: the three
  // lists go by position, so none may be filtered alone.
  void garder(const std::vector<bool>& gardes);
  // A video's web version, from the site folder: "videos/NAME.mp4".
  std::string video_de(std::size_t i) const;
};

// A page of the site: its file path and its UTF-8 text (without the final CR LF).
struct PageSite {
  std::string chemin;
  std::string texte;
};

// The album title as a page's <title> holds it: escaped, "Album photo" when there is none.
std::string titre_html(std::string_view titre_album);

// The <title> of a page about one part of the album: that part (already escaped), a dash and
// the album title.
std::string titre_page(std::string_view partie_html, std::string_view titre_album);

// "00" format: at least two digits.
std::string deux_chiffres(long n);

}  // namespace galerion
