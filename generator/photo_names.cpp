/*
 * Turns photo file names into the names and page names the site uses, recognises JPEG file names
 * and orders the photo list. nom_affiche and nom_page both cut at the first dot, so a page name
 * always matches the shown name it comes from.
 */
#include "generator/photo_names.h"

#include <algorithm>

#include "generator/text_encoding.h"

namespace galerion {

std::string nom_affiche(std::string_view nom_fichier, bool base_majuscule,
                        bool extension_majuscule) {
  const auto point = nom_fichier.find('.');
  // The cut is at the first dot: "IMG.1.JPG" gives base "IMG." and extension "1.JPG", each cased
  // by its own tick box.
  const std::string_view base =
      point == std::string_view::npos ? nom_fichier : nom_fichier.substr(0, point + 1);
  const std::string_view extension =
      point == std::string_view::npos ? std::string_view{} : nom_fichier.substr(point + 1);
  return (base_majuscule ? en_majuscules(base) : en_minuscules(base)) +
         (extension_majuscule ? en_majuscules(extension) : en_minuscules(extension));
}

std::string nom_page(std::string_view nom) {
  const auto point = nom.find('.');
  const std::string_view base = point == std::string_view::npos ? nom : nom.substr(0, point + 1);
  return std::string(base) + "html";
}

bool est_nom_jpeg(std::string_view nom_fichier) {
  // Unlike the two above, this looks at the last dot, so "a.b.JPG" counts as JPEG.
  const auto point = nom_fichier.rfind('.');
  if (point == std::string_view::npos) return false;
  const std::string extension = en_minuscules(nom_fichier.substr(point + 1));
  return extension == "jpg" || extension == "jpeg";
}

void trier_noms(std::vector<std::string>& noms) {
  std::sort(noms.begin(), noms.end(), [](const std::string& a, const std::string& b) {
    const std::string ma = en_minuscules(a);
    const std::string mb = en_minuscules(b);
    // Comparing exact names on a tie keeps the order strict and fixed: "A.jpg" comes before
    // "a.jpg".
    if (ma != mb) return ma < mb;
    return a < b;
  });
}

}  // namespace galerion
