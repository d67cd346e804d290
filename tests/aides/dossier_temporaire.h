// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' scratch folder: made fresh under the system's temporary folder, removed with all
// it holds when it goes, even what a test left read-only. And the two file helpers that go
// with it: a file laid down with its folders, a file read whole.
#pragma once

#include <filesystem>
#include <string>

namespace galerion::test {

class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }
  // The folder as the program's settings hold folders: with a trailing "/".
  std::string str() const { return chemin_.string() + "/"; }
  // Path of a child; "x/" keeps its trailing "/".
  std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

 private:
  std::filesystem::path chemin_;
};

// Writes the bytes as they are, making the folders on the way; the tests' own files, not
// through the program's writer.
void ecrire_fichier(const std::string& chemin, const std::string& contenu);
// The whole file; "" when it cannot be read.
std::string lire_fichier(const std::string& chemin);

}  // namespace galerion::test
