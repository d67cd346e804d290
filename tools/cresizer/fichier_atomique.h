// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an output so that it is never seen half-made: the bytes go to a hidden temporary
// file in the destination's own folder (same file system, so the rename is atomic) and the
// file is renamed over the destination only once complete. A failure leaves any previous
// copy untouched, and an interrupting signal removes the temporary file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "commun/resultat.h"

namespace cresizer {

// Installs the handlers that remove the temporary file on SIGINT, SIGTERM and SIGHUP.
void installer_nettoyage_signaux();

// The program the resizer is waiting for (0: none), killed by those handlers too.
void surveiller_enfant(pid_t pid);

galerion::Status ecrire_atomiquement(const std::string& destination,
                                     std::span<const std::uint8_t> octets);

// A temporary file that another program fills (ffmpeg writes a video's web version there),
// created like the one above and removed by the same handlers; at most one at a time.
class FichierTemporaire {
 public:
  static galerion::Result<FichierTemporaire> creer(const std::string& destination);
  FichierTemporaire(FichierTemporaire&& autre) noexcept;
  FichierTemporaire& operator=(FichierTemporaire&&) = delete;
  FichierTemporaire(const FichierTemporaire&) = delete;
  FichierTemporaire& operator=(const FichierTemporaire&) = delete;
  // Removes the file unless it became the destination.
  ~FichierTemporaire();

  const std::string& chemin() const { return chemin_; }
  // Adds `octets` at the end of the file.
  galerion::Status ajouter(std::span<const std::uint8_t> octets);
  // Renames the file over the destination.
  galerion::Status remplacer();

 private:
  FichierTemporaire() = default;
  std::string chemin_;
  std::string destination_;
  bool actif_ = false;
};

}  // namespace cresizer
