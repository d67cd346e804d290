// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/texte.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace galerion {
namespace {

// The characters of bytes 0x80 to 0x9F, indexed by the byte minus 0x80; every other byte is its
// own code point, so only these 32 need a table.
constexpr std::array<char16_t, 32> k_cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reverse of point_de_code_cp1252: code points below 0x80 and from 0xA0 to 0xFF are the byte
// itself; anything else is searched among the 32 table bytes, and nullopt means no Windows-1252
// byte stands for it.
std::optional<unsigned char> octet_cp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (unsigned b = 0x80; b < 0xA0; ++b) {
    if (point_de_code_cp1252(static_cast<std::uint8_t>(b)) == c)
      return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at i; returns nullopt (and consumes nothing) when invalid.
std::optional<char32_t> lire_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // n is the number of continuation bytes; minimum is the smallest code point that needs this
  // length, so an overlong form such as C0 80 (which gives 0) is refused below.
  int n = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 1, c = b0 & 0x1Fu, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2, c = b0 & 0x0Fu, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3, c = b0 & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // The sequence's last byte, at i + n, must lie inside s: a two-byte lead as the last byte of a
  // 5-byte text has i = 4, n = 1, and 5 >= 5 refuses it.
  if (i + static_cast<std::size_t>(n) >= s.size()) return std::nullopt;
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3Fu);
  }
  // Beyond U+10FFFF and UTF-16 surrogates are refused too; i moves only on success, so the caller
  // decides what to do with the bad byte.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(n) + 1;
  return c;
}

// Case pairs: Latin-1 letters differ by 0x20 (except × and ÷); Latin Extended-A letters
// come in (upper, lower) pairs at even/odd code points, with a few exceptions.
char32_t majuscule(char32_t c) {
  // Checked from lowest to highest range; 0xFF's capital lies outside Latin-1, at 0x178. Between
  // 0x139 and 0x148 the pairing flips: 0x13A becomes 0x139.
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137 && (c & 1)) return c - 1;
  if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
  if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
  if ((c == 0x17A || c == 0x17C || c == 0x17E)) return c - 1;
  return c;
}

// Mirror of majuscule: 0xC1 becomes 0xE1, 0x100 becomes 0x101, 0x139 becomes 0x13A, 0x178 becomes
// 0xFF.
char32_t minuscule(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x137 && !(c & 1)) return c + 1;
  if (c >= 0x139 && c <= 0x148 && (c & 1)) return c + 1;
  if (c >= 0x14A && c <= 0x177 && !(c & 1)) return c + 1;
  if ((c == 0x179 || c == 0x17B || c == 0x17D)) return c + 1;
  return c;
}

// A byte that starts no valid sequence is copied alone and the scan moves one byte on, so broken
// text keeps its bytes and never stops the conversion.
template <typename F>
std::string convertir_casse(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (auto c = lire_utf8(s, i)) {
      ajouter_utf8(out, f(*c));
    } else {
      out.push_back(s[i++]);  // not UTF-8: kept as it is
    }
  }
  return out;
}

}  // namespace

// For example "é" (U+E9) becomes the single byte 0xE9, while U+4E2D, which has no byte, becomes
// "&#20013;".
std::string vers_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t debut = i;
    if (auto c = lire_utf8(utf8, i)) {
      if (auto b = octet_cp1252(*c)) {
        out.push_back(static_cast<char>(*b));
      } else {
        out += "&#" + std::to_string(static_cast<std::uint32_t>(*c)) + ";";
      }
    } else {
      // lire_utf8 consumed nothing, so the scan restarts one byte past the bad one.
      out.push_back(utf8[debut]);
      i = debut + 1;
    }
  }
  return out;
}

// Every byte has a code point, so this cannot fail; ASCII bytes come out unchanged.
std::string depuis_cp1252(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char ch : cp1252) ajouter_utf8(out, point_de_code_cp1252(static_cast<std::uint8_t>(ch)));
  return out;
}

// Valid sequences are copied as they stand; a lone byte such as 0xE9 becomes C3 A9, so the result
// is valid UTF-8 whatever the input.
std::string utf8_valide(std::string_view texte) {
  std::string out;
  out.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    const std::size_t debut = i;
    if (lire_utf8(texte, i)) {
      out.append(texte.substr(debut, i - debut));
    } else {
      ajouter_utf8(out, point_de_code_cp1252(static_cast<std::uint8_t>(texte[i])));
      ++i;
    }
  }
  return out;
}

// The apostrophe is left as it is.
std::string echapper_html(std::string_view texte) {
  std::string out;
  out.reserve(texte.size());
  for (char c : texte) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// An empty text counts as UTF-8.
bool est_utf8(std::string_view texte) {
  for (std::size_t i = 0; i < texte.size();) {
    if (!lire_utf8(texte, i)) return false;
  }
  return true;
}

// Blanks only, as the window's trimming does: a tab is kept.
std::string sans_blancs(std::string_view texte) {
  // An empty or all-blank text gives an empty string.
  const auto debut = texte.find_first_not_of(' ');
  if (debut == std::string_view::npos) return {};
  const auto fin = texte.find_last_not_of(' ');
  return std::string(texte.substr(debut, fin - debut + 1));
}

std::string en_majuscules(std::string_view utf8) { return convertir_casse(utf8, majuscule); }
std::string en_minuscules(std::string_view utf8) { return convertir_casse(utf8, minuscule); }

// Each other byte becomes % and its two upper-case hex digits, high nibble first: "é 1.jpg" gives
// "%C3%A9%201.jpg".
std::string encoder_url(std::string_view nom) {
  static constexpr std::string_view k_permis = "-._~";
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string sortie;
  sortie.reserve(nom.size());
  for (const char ch : nom) {
    const auto o = static_cast<unsigned char>(ch);
    const bool alnum = (o >= '0' && o <= '9') || (o >= 'a' && o <= 'z') || (o >= 'A' && o <= 'Z');
    if (alnum || k_permis.find(ch) != std::string_view::npos) {
      sortie += ch;
    } else {
      sortie += '%';
      sortie += k_hex[o >> 4];
      sortie += k_hex[o & 0xF];
    }
  }
  return sortie;
}

// U+E9 gives 0xC0 | (0xE9 >> 6) = C3, then 0x80 | (0xE9 & 0x3F) = A9.
void ajouter_utf8(std::string& out, char32_t c) {
  auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (c < 0x80) {
    put(static_cast<unsigned>(c));
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

char32_t point_de_code_cp1252(std::uint8_t b) {
  return (b >= 0x80 && b < 0xA0) ? k_cp1252_high[b - 0x80u] : char32_t{b};
}

// "  -4.5kg" gives -4.5 and "1e5" gives 1, since the scan stops at the first byte that is no
// digit; "-" or "." alone gives 0.
double valeur_numerique(const std::string& texte) {
  std::size_t i = texte.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  std::size_t fin = i;
  if (fin < texte.size() && (texte[fin] == '+' || texte[fin] == '-')) ++fin;
  // Set by a digit on either side of the dot, so that a sign or a dot alone is no number.
  bool chiffres = false;
  while (fin < texte.size() && texte[fin] >= '0' && texte[fin] <= '9') ++fin, chiffres = true;
  if (fin < texte.size() && texte[fin] == '.') {
    ++fin;
    while (fin < texte.size() && texte[fin] >= '0' && texte[fin] <= '9') ++fin, chiffres = true;
  }
  if (!chiffres) return 0;
  // from_chars reads the dot whatever the locale: the window runs under the user's, where
  // strtod would stop "4.5" at a French decimal comma.
  if (texte[i] == '+') ++i;
  // from_chars takes a leading '-' but not a '+', which is why the plus was stepped over above.
  double v = 0;
  std::from_chars(texte.data() + i, texte.data() + fin, v);
  return v;
}

}  // namespace galerion
