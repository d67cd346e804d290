// SPDX-License-Identifier: GPL-3.0-or-later
// What a generation run tells whoever started it: the message line, the progress, warnings
// and the end. The window forwards these to its controls through queued signals;
// galerion-cli prints them. Calls come from the thread that runs the generation.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "generator/inventaire_medias.h"

namespace galerion {

// A photo left out of the site (its images could not be made, its name cannot be
// published...), with the reason.
struct EchecImage {
  std::string photo;   // source path
  std::string raison;  // French
  bool video = false;
};

struct Bilan {
  bool reussi = false;             // every photo is in the site and every file was written
  std::string message;             // the final message line
  std::size_t nb_photos = 0;       // photos and videos found in the photo folder
  std::size_t nb_publiees = 0;     // photos that are in the site
  std::size_t nb_videos = 0;       // of nb_photos, the videos
  std::size_t nb_live = 0;         // Live Photo motion parts found and left out
  GenresPhotos genres;             // of the photos found, the kinds the account names
  std::vector<EchecImage> echecs;  // photos left out of the site
  std::vector<std::string> avertissements;
  // When the run stopped before writing anything for want of the owner's word: the files of
  // the site folder it would replace that the program did not write, and, in a folder that
  // holds no site yet, what else lies there. Paths relative to the site folder, sorted.
  std::vector<std::string> a_remplacer;
  std::vector<std::string> etrangers;
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void message(const std::string& texte) = 0;  // the message line (Label1)
  virtual void progression(long fait, long total) = 0;
  virtual void avertissement(const std::string& texte) = 0;
  virtual void fin(const Bilan& bilan) = 0;
};

}  // namespace galerion
