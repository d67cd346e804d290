// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder removed at the end of the test, with small file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace galerion {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("galerion-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Path of a child, with a trailing "/" when it names a folder ("x/").
  std::string operator/(const std::string& nom) const { return (path_ / nom).string(); }
  std::string str() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

inline void ecrire_fichier(const std::string& chemin, const std::string& contenu) {
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

inline std::string lire_fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// How many times a text holds a pattern.
inline std::size_t compter(const std::string& texte, const std::string& motif) {
  std::size_t n = 0;
  for (std::size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
  return n;
}

}  // namespace galerion
