// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/reglages_ini.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "commun/raison_systeme.h"
#include "generator/album_settings.h"
#include "generator/dossier_programme.h"
#include "generator/fichier_ini.h"

namespace galerion {

// The configuration folder comes from XDG_CONFIG_HOME only when it is absolute, else from HOME
// plus ".config/". For example, with XDG_CONFIG_HOME empty, HOME "/home/u" and a read-only program
// folder, the read list is "/home/u/.config/galerion/data.ini" then the program folder's data.ini,
// and the write goes to the former.
LieuReglages lieu_reglages(const std::string& chemin_appli, bool appli_inscriptible,
                           const std::string& xdg_config_home, const std::string& home) {
  const std::string fichier_appli = avec_barre_finale(chemin_appli) + "data.ini";
  std::string config;
  if (!xdg_config_home.empty() && xdg_config_home.front() == '/') {
    config = avec_barre_finale(xdg_config_home);
  } else if (!home.empty() && home.front() == '/') {
    config = avec_barre_finale(home) + ".config/";
  }
  // A writable program folder, or no absolute folder found in the environment, keeps both reading
  // and writing in the program folder.
  if (appli_inscriptible || config.empty()) return {{fichier_appli}, fichier_appli};
  const std::string fichier_config = config + "galerion/data.ini";
  // The program folder's file still gives the addresses until the user's own file exists.
  return {{fichier_config, fichier_appli}, fichier_config};
}

LieuReglages lieu_reglages_systeme(const std::string& chemin_appli) {
  auto env = [](const char* nom) {
    const char* v = std::getenv(nom);
    return std::string(v != nullptr ? v : "");
  };
  // This tests write permission on the folder itself, not on an existing data.ini.
  const bool inscriptible = ::access(chemin_appli.c_str(), W_OK) == 0;
  return lieu_reglages(chemin_appli, inscriptible, env("XDG_CONFIG_HOME"), env("HOME"));
}

LiensFtp lire_liens_ftp(const LieuReglages& lieu) {
  const AlbumSettings defauts;
  // The first file that exists wins even if it lacks a key: lire_ini then gives the default for
  // that key, and the later files are not consulted.
  for (const std::string& fichier : lieu.lectures) {
    std::error_code ec;
    // The error_code form does not throw, so a check that fails is taken as a missing file.
    if (!std::filesystem::exists(fichier, ec)) continue;
    return {lire_ini(fichier, k_section_ini, k_cle_ftp1, defauts.Text1),
            lire_ini(fichier, k_section_ini, k_cle_ftp2, defauts.Text2)};
  }
  return {defauts.Text1, defauts.Text2};
}

Status ecrire_liens_ftp(const LieuReglages& lieu, const LiensFtp& liens) {
  const std::filesystem::path dossier = std::filesystem::path(lieu.ecriture).parent_path();
  std::error_code ec;
  // An empty parent path means a bare file name, with nothing to create.
  if (!dossier.empty()) std::filesystem::create_directories(dossier, ec);
  if (ec) {
    return echec("Impossible de créer le dossier " + dossier.string() + " : " + raison_systeme(ec));
  }
  return ecrire_ini(lieu.ecriture, k_section_ini,
                    {{k_cle_ftp1, liens.reper_ftp1}, {k_cle_ftp2, liens.reper_ftp2}});
}

}  // namespace galerion
