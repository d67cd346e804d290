// SPDX-License-Identifier: GPL-3.0-or-later
// The last album's choices, kept from one start to the next in data.ini beside the two FTP
// addresses: section "album", one key per window control (named after the control:
// "Titre_album", "Check7", "Option1"...) or colour-scheme value ("couleur_fond_html",
// "fichier_mp3"...), each value as UTF-8 text, "1"/"0" for a box. The window saves them when
// it closes and restores, at start, every value that still makes sense; any other value
// keeps the window's default, without a word.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "commun/resultat.h"
#include "generator/album_settings.h"
#include "generator/reglages_ini.h"

namespace galerion {

inline constexpr const char* k_section_album = "album";

// Key to UTF-8 value.
using ValeursReglages = std::map<std::string, std::string>;

// The album section of the first existing settings file; empty when there is none.
ValeursReglages lire_reglages_album(const LieuReglages& lieu);

// Writes the album section (keys not given are kept), creating the configuration folder
// when needed.
Status ecrire_reglages_album(const LieuReglages& lieu, const ValeursReglages& valeurs);

// A saved value read back: nullopt when the key is missing or its text does not fit.
std::optional<bool> lire_case(const ValeursReglages& v, const std::string& cle);
std::optional<int> lire_entier(const ValeursReglages& v, const std::string& cle, int min, int max);
std::string ecrire_case(bool cochee);

// The colour scheme's values: both colours, the title size, the background image and its
// flag, the three chosen sounds.
void enregistrer_schema(const ColourScheme& s, ValeursReglages& v);

// Restores the saved scheme values that still make sense: a colour of six hexadecimal digits
// whose components the colour editor can show (40 to FF), a title size from 1 to 7, a file
// that still exists (an empty path is the program's default).
void restaurer_schema(const ValeursReglages& v, ColourScheme& s);

}  // namespace galerion
