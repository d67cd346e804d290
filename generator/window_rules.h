// Rules of the main window that do not depend on widgets: the page-format choice, the starting
// places of the folder lists and the readability of a chosen folder. The window applies them to its
// controls; tests check them here.
#pragma once

#include <string>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// What the page-format choice (Option1) does to the controls that only the frame format
// uses (Text5 and its caption, Check7, diaporama).
struct EtatFormat {
  bool options_cadres_actives = true;  // those controls enabled
  bool imposer_sans_cadre = false;     // Text5 set to "8", Check7 and diaporama unticked
  int pas_par_photo = 2;
};
EtatFormat regle_format(int format_pages);

// The places offered by the drive lists: the root, the home folder, then the mounted
// volumes a user starts from (under /media, /mnt or /run/media), each once, with a
// trailing "/".
std::vector<std::string> lieux_de_depart(const std::string& home,
                                         const std::vector<std::string>& points_montage);

// The place that holds a folder: the longest of lieux that is a parent of it (or the folder
// itself); "/" when none is.
std::string lieu_de(const std::string& dossier, const std::vector<std::string>& lieux);

// Fails, with the system's reason in French, when the folder cannot be listed.
Status dossier_lisible(const std::string& dossier);

// Creates the folder nom inside parent (an existing one is fine) and returns its path with a
// trailing "/". The name is one folder name: not empty, no "/", not "." or "..".
Result<std::string> creer_sous_dossier(const std::string& parent, const std::string& nom);

}  // namespace galerion
