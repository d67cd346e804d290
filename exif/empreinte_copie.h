// SPDX-License-Identifier: GPL-3.0-or-later
// Incremental re-runs. An output is kept (not made again) when it exists, is not older than
// its source, and carries the comment that this resizer writes into every output: the
// requested width and a digest of what it was made from (source size, modification time to
// the nanosecond, device and inode) and of the settings version. The record travels inside
// the JPEG itself, so the site holds no cache file, and a renamed, replaced or edited photo
// never matches. The source facts are hashed rather than written out because the output is
// published and must not tell when or where the original was kept.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cresizer {

struct EtatFichier {
  std::uint64_t taille = 0;
  std::int64_t modif_s = 0;
  std::int64_t modif_ns = 0;
  std::uint64_t peripherique = 0;
  std::uint64_t inode = 0;
};

EtatFichier etat_fichier(const struct stat& st);

// Bump when anything changes the pixels written (quality, filter, subsampling...), so that
// every output is made again by the new version.
inline constexpr int k_version_reglages = 2;

// The COM text written into the output of `source` at the requested width.
std::string commentaire_sortie(const EtatFichier& source, int largeur);

// Whether the output at `destination` may be kept as it is: a regular file (a link is never
// trusted), not older than the source, carrying the comment for this source and width, and
// whole (ending with the end-of-image marker, so a copy cut short is made again).
bool sortie_a_jour(const std::string& destination, const EtatFichier& source, int largeur);

// A video's web version carries the same kind of record in a 'free' box added after
// everything else (players skip such boxes): a digest of the source's state and of the
// encoding settings' version.
inline constexpr int k_version_video = 1;
std::string commentaire_video(const EtatFichier& source);
// The box itself: size, 'free', then that text.
std::vector<std::uint8_t> boite_empreinte_video(const EtatFichier& source);

// Whether the web version at `destination` may be kept: a regular file (never a link), not
// older than the source, ending with the box for this source.
bool video_a_jour(const std::string& destination, const EtatFichier& source);

// Whether the file is a regular file that this resizer wrote (a JPEG with its comment, or a
// video ending with its box), whatever it was made from: the run may remove such a file once
// no photo or video of the album gives it.
bool est_sortie_cresizer(const std::string& chemin);

}  // namespace cresizer
