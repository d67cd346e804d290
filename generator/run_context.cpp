/*
 * Derives the shown name, page name and video path of photo i from a single index. A non-empty
 * noms list is used as it stands; otherwise the name is built from the photo's path and
 * reglages.Check3 and Check4.
 */
#include "generator/run_context.h"

#include "generator/photo_names.h"

namespace galerion {

std::string RunContext::nom_affiche_de(std::size_t i) const {
  // at() throws std::out_of_range when i lies beyond noms.
  if (!noms.empty()) return noms.at(i);
  return nom_affiche(photos.at(i), reglages.Check3, reglages.Check4);
}

std::string RunContext::nom_page_de(std::size_t i) const { return nom_page(nom_affiche_de(i)); }

std::string RunContext::video_de(std::size_t i) const {
  return std::string(k_dossier_videos) + "/" + nom_video(nom_affiche_de(i));
}

std::string deux_chiffres(long n) {
  std::string s = std::to_string(n);
  // Only a single non-negative digit gets the zero: 7 gives "07", while 12 and -3 stay as they
  // are.
  if (n >= 0 && s.size() < 2) s.insert(0, "0");
  return s;
}

}  // namespace galerion
