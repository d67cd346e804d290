// SPDX-License-Identifier: GPL-3.0-or-later
// Rules of the main window that do not depend on widgets: the page-format choice, the starting
// places of the folder lists, a path typed into them and the readability of a chosen folder. The
// window applies them to its controls; tests check them here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// What the page-format choice (Option1) does to the controls that only the frame format
// uses (Text5 and its caption, Check7, diaporama).
struct EtatFormat {
  bool options_cadres_actives = true;  // those controls enabled
  int pas_par_photo = 2;
};
EtatFormat regle_format(int format_pages);

// The choices of those controls: Text5, Check7, diaporama.
struct ChoixCadres {
  std::string text5;
  bool check7 = false;
  bool diaporama = false;
  bool operator==(const ChoixCadres&) const = default;
};

// What those controls show after a change of format. Without frames they show 8 thumbnails,
// no single frame and no slideshow; the owner's own choices are kept in gardes meanwhile, and
// given back when a format with frames is chosen again. gardes is empty when nothing is kept.
ChoixCadres choix_cadres_pour_format(int format_pages, const ChoixCadres& affiches,
                                     std::optional<ChoixCadres>& gardes);

// The places offered by the drive lists: the root, the home folder, the pictures folder
// (images, when it lies elsewhere than the home folder itself), then the mounted volumes a
// user starts from (under /media, /mnt or /run/media), each once, with a trailing "/".
std::vector<std::string> lieux_de_depart(const std::string& home, const std::string& images,
                                         const std::vector<std::string>& points_montage);

// A folder typed or pasted into a folder field, as a path: the blanks and the quotes around
// it removed, a file:// address decoded, a leading "~" read as the home folder. Fails, saying
// what a path looks like, when what is left is not an absolute path.
Result<std::string> chemin_saisi(const std::string& texte, const std::string& home);

// The place that holds a folder: the longest of lieux that is a parent of it (or the folder
// itself); "/" when none is.
std::string lieu_de(const std::string& dossier, const std::vector<std::string>& lieux);

// Fails, with the system's reason in French, when the folder cannot be listed.
Status dossier_lisible(const std::string& dossier);

// Creates the folder nom inside parent (an existing one is fine) and returns its path with a
// trailing "/". The name is one folder name: not empty, no "/", not "." or "..".
Result<std::string> creer_sous_dossier(const std::string& parent, const std::string& nom);

}  // namespace galerion
