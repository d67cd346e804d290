// Where a site goes. The folders the two folder lists start on, the page a finished site
// opens on, and the question to ask before a run writes into a folder that is not an
// earlier site: the photo folder itself, or a folder holding other files.
#pragma once

#include <string>
#include <vector>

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

// The question to ask before a run into rep_web, naming the folder; "" when there is none to
// ask: the folder is not the photo folder and holds nothing but an earlier site.
std::string question_dossier_site(const std::string& rep_web, const std::string& rep_photos);

// The page a site opens on: index.html for the frame formats, page00.html without frames.
std::string page_entree(int format_pages);

}  // namespace galerion
