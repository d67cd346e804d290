// SPDX-License-Identifier: GPL-3.0-or-later
// The one file writer. Every file goes to a new temporary file of its folder (".galerion-"
// and six letters or digits, exclusive creation) that is renamed over its final name: a
// failure (full disk) never leaves a half-written file or destroys the previous one, and a
// link planted at a final name is replaced, never followed. A page is built whole in memory
// and written in one piece, in UTF-8, ending with CR LF. A program that is stopped by a
// signal may ask that its temporary file go with it (cresizer does).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// One page: the UTF-8 text followed by CR LF.
Status ecrire_page(const std::string& chemin, std::string_view texte_utf8);

// A data file: each UTF-8 line followed by CR LF.
Status ecrire_lignes(const std::string& chemin, const std::vector<std::string>& lignes_utf8);

// Any file of the site: the bytes as they are. A file that already holds exactly these
// bytes is left as it is (same date, nothing to publish again).
Status ecrire_fichier(const std::string& chemin, std::string_view octets);

// Copies a regular file byte for byte, replacing the destination. Anything else as a
// source (folder, FIFO, device) is refused at once.
Status copier_fichier(const std::string& source, const std::string& destination);

// Creates a folder; an existing folder is fine, a link in the way is replaced by a folder,
// anything else in the way is a failure.
Status creer_dossier(const std::string& chemin);

// The same writer for a program that words its failures itself: always writes, and gives
// 0 or the system's error number (errno).
int remplacer_fichier(const std::string& chemin, std::span<const std::uint8_t> octets);

// A temporary file that another program fills (ffmpeg writes a video's web version there),
// made as the writer makes its own, removed unless it becomes the destination. Failures
// are 0 or errno, as above. With the signal clean-up, at most one at a time.
class FichierTemporaire {
 public:
  explicit FichierTemporaire(std::string destination);
  FichierTemporaire(const FichierTemporaire&) = delete;
  FichierTemporaire& operator=(const FichierTemporaire&) = delete;
  ~FichierTemporaire();

  // Why the file could not be made (0: it was).
  int erreur() const { return erreur_; }
  const std::string& chemin() const { return chemin_; }
  // Adds `octets` at the end of the file.
  int ajouter(std::span<const std::uint8_t> octets);
  // Renames the file over the destination.
  int remplacer();

 private:
  std::string destination_;
  std::string chemin_;
  int erreur_ = 0;
  bool actif_ = false;
};

// For a single-threaded program, called once before it writes: SIGINT, SIGTERM and SIGHUP
// remove the temporary file being written and kill the child named below before the
// program dies of the signal; SIGPIPE is ignored, so that a reader that went away cannot
// kill it before that.
void installer_nettoyage_signaux();

// The program whose end is waited for (0: none); it may be writing the temporary file.
void surveiller_enfant(pid_t pid);

// Which names a folder's leftover temporaries may take: the writer's, or also the form that
// cresizer gave its own before it wrote through this writer (".cresizer-" and six letters
// or digits), which image folders of sites made by earlier versions may still hold.
enum class FormesTemporaire { ecriture, avec_anciennes_cresizer };

// Whether a name is one of those temporary files, which a killed program may leave behind.
bool est_temporaire_galerion(std::string_view nom,
                             FormesTemporaire formes = FormesTemporaire::ecriture);

}  // namespace galerion
