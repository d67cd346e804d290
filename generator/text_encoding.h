// Text as the site stores it. The program holds text as UTF-8; every page and data file is
// written in Windows-1252 (the code page the pages were designed for). A character that
// Windows-1252 cannot hold is written as a decimal reference &#NNNN; so nothing is lost.
#pragma once

#include <string>
#include <string_view>

namespace galerion {

// UTF-8 to Windows-1252 bytes; unencodable characters become &#NNNN;. Bytes that are not
// valid UTF-8 are taken as Windows-1252 characters already.
std::string vers_cp1252(std::string_view utf8);

// Windows-1252 bytes to UTF-8 (the five undefined bytes map to the same code points).
std::string depuis_cp1252(std::string_view cp1252);

// True when the bytes are valid UTF-8 (ASCII included).
bool est_utf8(std::string_view texte);

// Escapes & < > " so that names and photo texts cannot inject markup.
std::string echapper_html(std::string_view texte);

// Removes leading and trailing blanks (spaces; tabs are kept).
std::string sans_blancs(std::string_view texte);

// Upper and lower case of a UTF-8 text, for the Latin letters a French album meets
// (ASCII, Latin-1, Latin Extended-A); other characters are kept.
std::string en_majuscules(std::string_view utf8);
std::string en_minuscules(std::string_view utf8);

}  // namespace galerion
