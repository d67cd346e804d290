// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file data.ini: the two FTP link addresses (Text1, Text2), the only choices
// kept from one start to the next. It lives in the program folder; when that folder cannot
// be written (an installed program), it lives in the user's configuration folder instead
// ($XDG_CONFIG_HOME/galerion/data.ini, or ~/.config/galerion/data.ini), which is read first.
#pragma once

#include <string>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

inline constexpr const char* k_section_ini = "data";
inline constexpr const char* k_cle_ftp1 = "reper_ftp1";
inline constexpr const char* k_cle_ftp2 = "reper_ftp2";

struct LiensFtp {
  std::string reper_ftp1;
  std::string reper_ftp2;
};

// Where the file is read (the first existing one of lectures) and written.
struct LieuReglages {
  std::vector<std::string> lectures;
  std::string ecriture;
};

// chemin_appli with a trailing "/"; xdg_config_home and home as found in the environment
// (empty when unset).
LieuReglages lieu_reglages(const std::string& chemin_appli, bool appli_inscriptible,
                           const std::string& xdg_config_home, const std::string& home);

// The same from the running system: the program folder's write permission and the
// environment.
LieuReglages lieu_reglages_systeme(const std::string& chemin_appli);

// The addresses of the first existing file; a missing file or key gives the window's
// defaults, a key written empty gives "".
LiensFtp lire_liens_ftp(const LieuReglages& lieu);

// Writes both keys, keeping the file's other sections and keys; creates the configuration
// folder when needed.
Status ecrire_liens_ftp(const LieuReglages& lieu, const LiensFtp& liens);

}  // namespace galerion
