// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <system_error>

#include "commun/raison_systeme.h"
#include "generator/dossier_programme.h"

namespace galerion {

// An empty path becomes "/", and "/usr/bin" becomes "/usr/bin/". A path that already ends in "/"
// is returned unchanged.
std::string avec_barre_finale(std::string chemin) {
  if (chemin.empty() || chemin.back() != '/') chemin.push_back('/');
  return chemin;
}

Result<std::string> dossier_programme() {
  std::error_code ec;
  // On Linux this link names the running executable's file, whatever the current directory is.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return echec("Impossible de trouver le dossier du programme (/proc/self/exe) : " +
                 raison_systeme(ec));
  }
  return avec_barre_finale(exe.parent_path().string());
}

}  // namespace galerion
