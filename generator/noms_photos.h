// SPDX-License-Identifier: GPL-3.0-or-later
// Photo names. nom_affiche is the name the site gives a photo: the name of its copy (the file
// name, with "jpg" for the extension of a photo that is not a JPEG (.heic, .heif, .hif, .avif,
// .png, .webp, .gif) and for a video's (.mp4, .mov, .m4v, .3gp, .3g2), since every copy is a
// JPEG and a video's copies show its poster) cut after its first
// dot, the part up to and including the dot in capitals when Check3 is ticked
// (small letters otherwise), the rest likewise by Check4. nom_page is nom_affiche up to and
// including its first dot followed by "html". Every link between pages uses them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace galerion {

std::string nom_affiche(std::string_view nom_fichier, bool base_majuscule,
                        bool extension_majuscule);
std::string nom_page(std::string_view nom_affiche);

// The published names of the photos of one album, in list order: nom_affiche of each,
// except that a photo whose name or page would be that of an earlier photo gets its stem
// (the name before its first dot) followed by "_2" (or "_3"...), so that no photo hides
// another. Each renaming gives a warning that names both files.
struct NomsPublies {
  std::vector<std::string> noms;
  std::vector<std::string> avertissements;
};
NomsPublies noms_publies(const std::vector<std::string>& fichiers, bool base_majuscule,
                         bool extension_majuscule);

// True when the name holds a control character (a line break would split a line of the
// slideshow's lists).
bool a_caractere_controle(std::string_view nom);

// True for the names of the photos a run takes: .jpg, .jpeg, .heic, .heif, .hif, .avif, .png,
// .webp and .gif in any letter case. The file's content, not its name, then says how it is
// read: a PNG named .jpeg is a PNG.
bool est_nom_photo(std::string_view nom_fichier);

// True for the names of videos: .mp4, .mov, .m4v, .3gp and .3g2 in any letter case.
bool est_nom_video(std::string_view nom_fichier);

// Photos and videos: the files a run considers.
bool est_nom_media(std::string_view nom_fichier);

// The web version of a video published as nom_publie (its poster's name, ending in jpg):
// the same name ending in mp4, in the same letter case.
std::string nom_video(std::string_view nom_publie);

// Names sorted as the photo list shows them: letter case ignored, ties by exact name.
void trier_noms(std::vector<std::string>& noms);

}  // namespace galerion
