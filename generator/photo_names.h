// Photo names. nom_affiche is the name the site gives a photo: the file name cut after its
// first dot, the part up to and including the dot in capitals when Check3 is ticked (small
// letters otherwise), the rest likewise by Check4. nom_page is nom_affiche up to and
// including its first dot followed by "html". Every link between pages uses them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace galerion {

std::string nom_affiche(std::string_view nom_fichier, bool base_majuscule,
                        bool extension_majuscule);
std::string nom_page(std::string_view nom_affiche);

// True for .jpg and .jpeg in any letter case.
bool est_nom_jpeg(std::string_view nom_fichier);

// Names sorted as the photo list shows them: letter case ignored, ties by exact name.
void trier_noms(std::vector<std::string>& noms);

}  // namespace galerion
