#include "generator/photos_trouvees.h"

namespace galerion {

std::string annonce_photos_trouvees(std::size_t nb_photos, const std::string& dossier) {
  const std::string dans = dossier.empty() ? std::string() : " dans « " + dossier + " »";
  if (nb_photos == 0) return "Aucune photo JPEG ni HEIC" + dans + ".";
  const bool plusieurs = nb_photos > 1;
  return std::to_string(nb_photos) + (plusieurs ? " photos trouvées" : " photo trouvée") + dans +
         " (JPEG et HEIC).";
}

}  // namespace galerion
