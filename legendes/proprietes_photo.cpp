// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes/proprietes_photo.h"

#include <exception>
#include <filesystem>

#include "exif/video_metadata.h"
#include "legendes/choix_legendes.h"
#include "legendes/depot_xmp.h"

namespace galerion {

ProprietesPhoto proprietes_photo(const std::string& chemin, bool legendes_etendues) {
  // As for ex_if: a photo never stops the run for its captions, even if memory runs out.
  try {
    // Without extended captions, a video is recognised by its content first, and only a file that
    // is not a video falls back to ex_if.
    if (!legendes_etendues) {
      if (const auto video = ReadVideoMetadata(chemin)) {
        return {video->title, video->comment, video->date};
      }
      return ex_if(chemin);
    }
    // Extended captions here always go through the Exempi store.
    const LegendesPhoto l = choisir_legendes(lire_sources(chemin, depot_xmp_exempi(), true));
    return {l.titre.texte, l.commentaire.texte, l.date.texte};
  } catch (const std::exception&) {
    return {};
  }
}

LegendesPhoto legendes_photo(const std::string& chemin, bool legendes_etendues,
                             const DepotXmp& depot) {
  LegendesPhoto l;
  try {
    l = choisir_legendes(lire_sources(chemin, depot, legendes_etendues));
  } catch (const std::exception&) {
    l = {};
  }
  // The file-name fallback comes after the catch, so a photo whose sources threw still gets a
  // title: "/a/IMG_1.jpg" shows "IMG_1.jpg".
  if (l.titre.source == SourceLegende::aucune) {
    l.titre = {std::filesystem::path(chemin).filename().string(), SourceLegende::nom_fichier};
  }
  return l;
}

}  // namespace galerion
