// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows-style INI file: "[section]" lines followed by "key=value" lines, written in
// UTF-8; a file that is not valid UTF-8 is an older one in Windows-1252 and is read as such
// (and turned into UTF-8 when rewritten). The program keeps its settings (data.ini) in one. Section
// and key names ignore letter case; blanks around a name or a value are dropped when reading, as
// the platform that defined the format does. Lines starting with ";" are comments. Values are kept
// whole, whatever their length.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commun/resultat.h"

namespace galerion {

// Value of a key in the file's text (its bytes as stored); the first occurrence wins.
// nullopt when the section or the key is missing; a key written "cle=" gives "".
std::optional<std::string> valeur_ini(std::string_view texte, std::string_view section,
                                      std::string_view cle);

// The text with the key set to valeur (bytes as stored). The key's first line in the section
// is replaced, or a line is added after the section's last key, or the section is added at
// the end. Every other line is kept byte for byte.
std::string avec_valeur_ini(std::string_view texte, std::string_view section, std::string_view cle,
                            std::string_view valeur);

// Every key of the section with its value, in file order (bytes as stored).
std::vector<std::pair<std::string, std::string>> valeurs_section_ini(std::string_view texte,
                                                                     std::string_view section);

// The file's text in UTF-8 (an older Windows-1252 file converted); nullopt when the file
// cannot be read.
std::optional<std::string> lire_texte_ini(const std::string& fichier);

// Reads a key from a file, in UTF-8. A missing file, section or key gives
// defaut; nothing is reported.
std::string lire_ini(const std::string& fichier, std::string_view section, std::string_view cle,
                     const std::string& defaut);

struct EntreeIni {
  std::string cle;
  std::string valeur;  // UTF-8
};

// Sets the keys in the file (in UTF-8), creating the file and
// the section when missing and keeping everything else. The new text goes to a temporary
// file that then replaces the old one, so a failure never leaves a half-written file.
// A value holding a line break or NUL is refused: it would make lines of its own.
Status ecrire_ini(const std::string& fichier, std::string_view section,
                  const std::vector<EntreeIni>& entrees);

}  // namespace galerion
