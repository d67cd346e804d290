// SPDX-License-Identifier: GPL-3.0-or-later
// What a photo folder holds for a run: its photos (JPEG, HEIF, AVIF, PNG, WebP, GIF) and its
// videos (MP4, MOV, M4V, 3GP, 3G2), each told by its content rather than its name, and the motion
// parts of Live Photos (a MOV beside a photo of the same name), which are not listed unless asked
// for.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// Of the photos, those of the kinds that the counts name: screenshots and pictures from the
// web rather than a camera's JPEG or HEIF.
struct GenresPhotos {
  std::size_t png = 0;
  std::size_t webp = 0;
  std::size_t avif = 0;
  std::size_t gif = 0;
};

struct Inventaire {
  std::vector<std::string> noms;  // what the run takes, sorted as the list shows them
  std::vector<bool> videos;       // for each of noms: a video rather than a photo
  std::size_t nb_photos = 0;
  std::size_t nb_videos = 0;      // listed videos, Live Photo motion parts included when listed
  std::vector<std::string> live;  // Live Photo motion parts left out
  GenresPhotos genres;            // of nb_photos
};

// The photos and videos of a folder (File1) by their names (est_nom_media), regular files
// only, sorted with letter case ignored. Fails when the folder cannot be read.
Result<std::vector<std::string>> lister_photos(const std::string& dossier);

// avec_live: the Live Photos' motion parts are listed as videos too. Each file's first bytes
// are read; `arret`, when given and set, ends the reading early with a failure (a window
// that has moved on to another folder).
Result<Inventaire> inventorier_medias(const std::string& dossier, bool avec_live,
                                      const std::atomic<bool>* arret = nullptr);
// The same for names lister_photos already gave for that folder.
Result<Inventaire> inventorier_medias(const std::string& dossier,
                                      const std::vector<std::string>& noms, bool avec_live,
                                      const std::atomic<bool>* arret = nullptr);

}  // namespace galerion
