// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the site stores it. The program holds text as UTF-8, and every page and data file
// of the site is written in UTF-8. Windows-1252 remains for reading older files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace galerion {

// UTF-8 to Windows-1252 bytes; unencodable characters become &#NNNN;. Bytes that are not
// valid UTF-8 are taken as Windows-1252 characters already.
std::string vers_cp1252(std::string_view utf8);

// The text itself when it is valid UTF-8; otherwise each byte that is not part of a valid
// sequence is read as a Windows-1252 character (what such names mostly are).
std::string utf8_valide(std::string_view texte);

// Windows-1252 bytes to UTF-8 (the five undefined bytes map to the same code points).
std::string depuis_cp1252(std::string_view cp1252);

// The code point of one Windows-1252 byte (the five unassigned bytes keep their C1 code).
char32_t point_de_code_cp1252(std::uint8_t octet);

// Appends the UTF-8 form of a code point.
void ajouter_utf8(std::string& sortie, char32_t c);

// True when the bytes are valid UTF-8 (ASCII included).
bool est_utf8(std::string_view texte);

// Escapes & < > " so that names and photo texts cannot inject markup.
std::string echapper_html(std::string_view texte);

// A file name as a URL path segment: every byte but letters, digits and - . _ ~ is
// percent-encoded (so # ? % / blanks, commas, control characters, & ' " < > and every
// non-ASCII byte as its UTF-8 bytes). The result needs no HTML escaping, holds no markup
// whatever reads it, and can stand in a srcset list.
std::string encoder_url(std::string_view nom);

// Leading numeric value of a text as the window reads numbers: leading blanks skipped,
// then an optional sign and the longest decimal number; 0 when there is none.
double valeur_numerique(const std::string& texte);

// Removes leading and trailing blanks (spaces; tabs are kept).
std::string sans_blancs(std::string_view texte);

// Upper and lower case of a UTF-8 text, for the Latin letters a French album meets
// (ASCII, Latin-1, Latin Extended-A); other characters are kept.
std::string en_majuscules(std::string_view utf8);
std::string en_minuscules(std::string_view utf8);

}  // namespace galerion
