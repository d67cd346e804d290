// SPDX-License-Identifier: GPL-3.0-or-later
// The disk as the site folder's housekeeping sees it: the run's lock on the folder, the names
// a folder holds, what a file is, and its removal. Behind an interface so that a test can
// make a removal fail, a folder hold given names or the lock be taken without putting a disk
// in that state; a run uses the real one unless it is given another.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace galerion {

// Why a folder could not be reserved: it could not be opened, or not locked (EWOULDBLOCK:
// another run holds the lock). numero: the system's error number.
struct RefusReservation {
  bool ouverture = false;
  int numero = 0;
};

class DisqueSite {
 public:
  virtual ~DisqueSite() = default;

  // Reserves a folder for this run alone until liberer(), or until the process ends.
  virtual std::optional<RefusReservation> reserver(const std::string& dossier) = 0;
  virtual void liberer() = 0;
  // The names in a folder; none for a folder that cannot be read.
  virtual std::vector<std::string> noms(const std::string& dossier) = 0;
  // Whether a regular file stands at `chemin` (a link is not one).
  virtual bool fichier_ordinaire(const std::string& chemin) = 0;
  // Whether the file at `chemin` is one of the resizer's copies (it carries its stamp).
  virtual bool copie_du_redimensionneur(const std::string& chemin) = 0;
  // Removes a file: 0, or the system's error number.
  virtual int retirer(const std::string& chemin) = 0;
};

// The real disk.
std::unique_ptr<DisqueSite> creer_disque_site();

}  // namespace galerion
