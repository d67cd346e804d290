// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/aides/dossier_temporaire.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace galerion::test {

namespace fs = std::filesystem;

DossierTemporaire::DossierTemporaire() {
  std::string modele = (fs::temp_directory_path() / "galerion-test-XXXXXX").string();
  if (::mkdtemp(modele.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + modele);
  }
  chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire() {
  // A folder a test made unreadable or read-only would stop remove_all: the owner gets its
  // rights back first, folder by folder before going in. Links are never followed: a test
  // may leave one to a system file.
  std::error_code ec, ignoree;
  fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, ignoree);
  for (auto it = fs::recursive_directory_iterator(chemin_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->symlink_status(ignoree).type() == fs::file_type::directory) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignoree);
    }
  }
  fs::remove_all(chemin_, ignoree);
}

void ecrire_fichier(const std::string& chemin, const std::string& contenu) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

std::string lire_fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace galerion::test
