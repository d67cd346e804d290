// SPDX-License-Identifier: GPL-3.0-or-later
// Where a site goes. The folders the two folder lists start on, the folders that can never be a
// site (the photo folder, or a folder inside it), and the words of a run that stops for want of the
// owner's word about a folder holding files the program did not write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generator/observateur_realisation.h"

namespace galerion {

struct DossiersDepart {
  std::string photos;  // trailing "/"
  std::string web;     // trailing "/"
};

// The last album's folders when they can still be read; otherwise the user's pictures
// folder for the photos and the home folder for the site, then "/". The program folder and
// what lies in it are never offered: an installed program folder cannot be written, and a
// site there would mix with the program's files.
DossiersDepart dossiers_de_depart(const std::string& dernier_photos, const std::string& dernier_web,
                                  const std::string& images, const std::string& home,
                                  const std::string& chemin_appli);

// True for a name that a run writes at the top of a site folder (pages, data files, the
// background, the sound and the image folders), or a temporary file a run left behind.
bool nom_de_site(const std::string& nom, bool est_dossier);

// The names at the top of the folder that no run writes, sorted; empty for an empty folder,
// an earlier site or an unreadable folder (the run then reports it).
std::vector<std::string> fichiers_etrangers(const std::string& dossier);

// Why rep_web cannot hold the site of the photos of rep_photos: it is that folder, or lies
// inside it, so that pages and copies would mix with the photos. Links and ".." are
// resolved; a folder that does not exist yet is judged by where it would be.
std::optional<std::string> refus_dossier_site(const std::string& rep_web,
                                              const std::string& rep_photos);

// The end message of a run that stopped before writing anything: files it would replace
// that the program did not write, or a first site that would go beside other files.
std::string refus_remplacement(const std::string& rep_web,
                               const std::vector<std::string>& a_remplacer);
std::string refus_dossier_occupe(const std::string& rep_web,
                                 const std::vector<std::string>& etrangers);

// The window's question after such a run, naming the files; "" when the run did not stop
// for that.
std::string question_accord_dossier(const std::string& rep_web, const Bilan& bilan);

}  // namespace galerion
