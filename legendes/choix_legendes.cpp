// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes/choix_legendes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <utility>

namespace galerion {
namespace {

// Written by cameras into ImageDescription or UserComment when the user typed nothing; from
// the files of real cameras.
constexpr std::array<std::string_view, 16> k_textes_appareils = {
    "OLYMPUS DIGITAL CAMERA",
    "SONY DSC",
    "KODAK Digital Still Camera",
    "SANYO DIGITAL CAMERA",
    "MINOLTA DIGITAL CAMERA",
    "Minolta DSC",
    "TRAVELER DIGITAL CAMERA",
    "EPSON DSC picture",
    "DIGITAL CAMERA",
    "DCF 1.0",
    "Exif JPEG",
    "SAMSUNG",
    "Samsung DSC",
    "CASIO COMPUTER CO.,LTD",
    "PENTAX DIGITAL CAMERA",
    "LEICA DIGITAL CAMERA",
};

// NUL counts as a blank, so a value padded with NULs is empty.
bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string_view sans_blancs_autour(std::string_view t) {
  while (!t.empty() && est_blanc(t.front())) t.remove_prefix(1);
  while (!t.empty() && est_blanc(t.back())) t.remove_suffix(1);
  return t;
}

// Sizes must match first; each byte is then compared through tolower, so case only folds for
// single-byte letters.
bool egaux_sans_casse(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The first candidate that is not empty (nor, where it says so, a camera's fixed text).
struct Candidat {
  // Null when the packet holding this field is absent; premier skips it.
  const std::string* texte;
  SourceLegende source;
  // When set, a camera's fixed text counts as empty as well.
  bool texte_appareil_possible = false;
};

// The list order is the priority: the first usable candidate wins and its text is returned
// untrimmed. With none, the result is an empty Legende with source aucune.
Legende premier(std::initializer_list<Candidat> candidats) {
  for (const Candidat& c : candidats) {
    if (c.texte == nullptr) continue;
    if (c.texte_appareil_possible ? texte_d_appareil(*c.texte) : texte_vide(*c.texte)) continue;
    return {*c.texte, c.source};
  }
  return {};
}

// False when t is too short, so a cut-off date fails instead of reading past its end.
bool chiffres(std::string_view t, std::size_t debut, std::size_t n) {
  if (t.size() < debut + n) return false;
  return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(debut),
                     t.begin() + static_cast<std::ptrdiff_t>(debut + n),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// aucune falls through to the return after the switch, as does any value outside the enum.
std::string nom_source(SourceLegende source) {
  switch (source) {
    case SourceLegende::fichier_xmp:
      return "fichier .xmp";
    case SourceLegende::xp:
      return "XP";
    case SourceLegende::xmp:
      return "XMP";
    case SourceLegende::iptc:
      return "IPTC";
    case SourceLegende::exif:
      return "EXIF";
    case SourceLegende::video:
      return "vidéo";
    case SourceLegende::nom_fichier:
      return "nom du fichier";
    case SourceLegende::aucune:
      break;
  }
  return {};
}

bool texte_vide(std::string_view texte) { return sans_blancs_autour(texte).empty(); }

bool texte_d_appareil(std::string_view texte) {
  const std::string_view t = sans_blancs_autour(texte);
  return t.empty() || std::any_of(k_textes_appareils.begin(), k_textes_appareils.end(),
                                  [&](std::string_view f) { return egaux_sans_casse(t, f); });
}

// Traced on "2004-05-12T14:23:01+02:00": "2004", then ":05", ":12", " 14", ":23", ":01", and
// "+02:00" is never read. A missing separator ends the conversion with what is built ("2004-05"
// gives "2004:05"), while a separator not followed by two digits rejects the whole text.
std::string date_xmp_en_exif(std::string_view iso) {
  const std::string_view t = sans_blancs_autour(iso);
  if (!chiffres(t, 0, 4)) return {};
  std::string out(t.substr(0, 4));
  // Month and day, then hours, minutes and seconds, each two digits after its separator.
  static constexpr std::array<std::pair<std::size_t, char>, 5> k_champs = {
      {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}}};
  for (const auto& [position, separateur] : k_champs) {
    if (t.size() <= position || t[position] != separateur) break;
    if (!chiffres(t, position + 1, 2)) return {};
    // Only the "T" turns into a space; the other separators become colons.
    out += position == 10 ? ' ' : ':';
    out += t.substr(position + 1, 2);
  }
  return out;
}

LegendesPhoto choisir_legendes(const SourcesLegendes& s) {
  // An absent optional packet becomes a null pointer, so each of its candidates is skipped.
  const LegendesXmp* fichier = s.xmp_fichier ? &*s.xmp_fichier : nullptr;
  const LegendesXmp* photo = s.xmp_photo ? &*s.xmp_photo : nullptr;
  LegendesPhoto l;
  l.titre = premier({
      {fichier ? &fichier->titre : nullptr, SourceLegende::fichier_xmp},
      {&s.xp_titre, SourceLegende::xp},
      {&s.titre_video, SourceLegende::video},
      {photo ? &photo->titre : nullptr, SourceLegende::xmp},
      {&s.iptc.ObjectName, SourceLegende::iptc},
      {&s.iptc.Headline, SourceLegende::iptc},
  });
  // Only the two EXIF fields are flagged, so camera texts are filtered there alone.
  l.commentaire = premier({
      {fichier ? &fichier->description : nullptr, SourceLegende::fichier_xmp},
      {&s.xp_commentaire, SourceLegende::xp},
      {&s.commentaire_video, SourceLegende::video},
      {photo ? &photo->description : nullptr, SourceLegende::xmp},
      {&s.iptc.CaptionAbstract, SourceLegende::iptc},
      {&s.description_exif, SourceLegende::exif, true},
      {&s.commentaire_exif, SourceLegende::exif, true},
  });
  l.date = premier({{&s.date_exif, SourceLegende::exif}, {&s.date_video, SourceLegende::video}});
  // XMP dates are consulted only when neither the EXIF nor the video date is usable; one that is
  // not a date converts to empty and is passed over.
  if (l.date.source == SourceLegende::aucune) {
    const std::string dates[] = {
        fichier ? date_xmp_en_exif(fichier->date_prise) : std::string(),
        photo ? date_xmp_en_exif(photo->date_prise) : std::string(),
        fichier ? date_xmp_en_exif(fichier->date_creation) : std::string(),
        photo ? date_xmp_en_exif(photo->date_creation) : std::string(),
    };
    // Parallel to dates: index i gives the source of dates[i].
    const SourceLegende origines[] = {SourceLegende::fichier_xmp, SourceLegende::xmp,
                                      SourceLegende::fichier_xmp, SourceLegende::xmp};
    for (std::size_t i = 0; i < std::size(dates); ++i) {
      if (!dates[i].empty()) {
        l.date = {dates[i], origines[i]};
        break;
      }
    }
  }
  return l;
}

}  // namespace galerion
