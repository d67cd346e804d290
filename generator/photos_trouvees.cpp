// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/photos_trouvees.h"

#include <utility>
#include <vector>

namespace galerion {
namespace {

// French puts 0 and 1 in the singular.
std::string compte(std::size_t n, const char* singulier, const char* pluriel) {
  // Only counts above 1 take the plural, so 0 gives "0 photo".
  return std::to_string(n) + " " + (n > 1 ? pluriel : singulier);
}

}  // namespace

// Formats with a zero count are left out. The last two names are joined by " et " and the earlier
// ones by ", ", giving for example " (dont 3 PNG, 1 WebP et 2 GIF)".
std::string dont_genres(const GenresPhotos& genres) {
  // Names of formats are invariable in French: "3 PNG".
  const std::pair<std::size_t, const char*> parts[] = {
      {genres.png, "PNG"}, {genres.webp, "WebP"}, {genres.avif, "AVIF"}, {genres.gif, "GIF"}};
  std::vector<std::string> noms;
  for (const auto& [n, nom] : parts) {
    if (n > 0) noms.push_back(std::to_string(n) + " " + nom);
  }
  if (noms.empty()) return {};
  std::string s = " (dont " + noms.front();
  for (std::size_t i = 1; i < noms.size(); ++i)
    s += (i + 1 == noms.size() ? " et " : ", ") + noms[i];
  return s + ")";
}

std::string annonce_photos_trouvees(const Inventaire& inventaire, const std::string& dossier,
                                    const std::string& pour_les_publier) {
  // An empty folder name drops the whole « » part rather than showing empty quotes.
  const std::string dans = dossier.empty() ? std::string() : " dans « " + dossier + " »";
  const std::size_t p = inventaire.nb_photos;
  const std::size_t v = inventaire.nb_videos;
  const std::string dont = dont_genres(inventaire.genres);
  std::string s;
  // The case is chosen by which counts are zero. With photos only, "trouvée" agrees with the photo
  // count. With both kinds, the participle stays plural since it covers both: "1 photo et 1 vidéo
  // trouvées".
  if (p == 0 && v == 0) {
    s = "Aucune photo ni aucune vidéo" + dans + ".";
  } else if (v == 0) {
    s = compte(p, "photo", "photos") + dont + (p > 1 ? " trouvées" : " trouvée") + dans + ".";
  } else if (p == 0) {
    s = compte(v, "vidéo trouvée", "vidéos trouvées") + dans + ".";
  } else {
    s = compte(p, "photo", "photos") + dont + " et " +
        compte(v, "vidéo trouvées", "vidéos trouvées") + dans + ".";
  }
  // The Live Photo motion parts are counted from the inventory's live list in a separate sentence,
  // which is appended even when nothing else was found.
  const std::size_t l = inventaire.live.size();
  if (l > 0) {
    s += " " + compte(l, "vidéo de Live Photo n'est pas publiée",
                      "vidéos de Live Photos ne sont pas publiées") +
         (pour_les_publier.empty() ? "" : " (" + pour_les_publier + ")") + ".";
  }
  return s;
}

}  // namespace galerion
