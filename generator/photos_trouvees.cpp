// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/photos_trouvees.h"

namespace galerion {
namespace {

// French puts 0 and 1 in the singular.
std::string compte(std::size_t n, const char* singulier, const char* pluriel) {
  return std::to_string(n) + " " + (n > 1 ? pluriel : singulier);
}

}  // namespace

std::string annonce_photos_trouvees(const Inventaire& inventaire, const std::string& dossier,
                                    const std::string& pour_les_publier) {
  const std::string dans = dossier.empty() ? std::string() : " dans « " + dossier + " »";
  const std::size_t p = inventaire.nb_photos;
  const std::size_t v = inventaire.nb_videos;
  std::string s;
  if (p == 0 && v == 0) {
    s = "Aucune photo JPEG ou HEIC ni aucune vidéo" + dans + ".";
  } else if (v == 0) {
    s = compte(p, "photo trouvée", "photos trouvées") + dans + ".";
  } else if (p == 0) {
    s = compte(v, "vidéo trouvée", "vidéos trouvées") + dans + ".";
  } else {
    s = compte(p, "photo", "photos") + " et " + compte(v, "vidéo trouvées", "vidéos trouvées") +
        dans + ".";
  }
  const std::size_t l = inventaire.live.size();
  if (l > 0) {
    s += " " + compte(l, "vidéo de Live Photo n'est pas publiée",
                      "vidéos de Live Photos ne sont pas publiées") +
         (pour_les_publier.empty() ? "" : " (" + pour_les_publier + ")") + ".";
  }
  return s;
}

}  // namespace galerion
