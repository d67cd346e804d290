// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/format_fichier.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "exif/boites_isobmff.h"
#include "exif/source_octets.h"

namespace galerion {
namespace {

bool une_de(std::uint32_t marque, std::initializer_list<std::string_view> liste) {
  return std::any_of(liste.begin(), liste.end(),
                     [&](std::string_view m) { return FourCc(m) == marque; });
}

// Brands of HEIF still images (HEVC or undeclared codings); AVIF has brands of its own.
bool marque_heif(std::uint32_t marque) {
  return une_de(marque, {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"});
}

bool marque_video(std::uint32_t marque) {
  // iso2 to iso9, 3gp4 to 3gp9 and 3g2a to 3g2c as families.
  const std::uint32_t famille = marque & 0xFFFFFF00u;
  if (famille == (FourCc("iso0") & 0xFFFFFF00u) || famille == (FourCc("3gp0") & 0xFFFFFF00u) ||
      famille == (FourCc("3g20") & 0xFFFFFF00u)) {
    return true;
  }
  return une_de(marque, {"isom", "mp41", "mp42", "avc1", "M4V ", "M4VH", "M4VP", "qt  ", "mmp4",
                         "MSNV", "XAVC", "f4v ", "dash"});
}

}  // namespace

bool commence_par(std::span<const std::uint8_t> tete, std::string_view signature,
                  std::size_t a = 0) {
  return tete.size() >= a + signature.size() &&
         std::equal(signature.begin(), signature.end(), tete.begin() + static_cast<long>(a),
                    [](char s, std::uint8_t o) { return static_cast<std::uint8_t>(s) == o; });
}

FormatFichier format_fichier(std::span<const std::uint8_t> tete) {
  using namespace std::string_view_literals;
  if (commence_par(tete, "\x89PNG\r\n\x1a\n"sv)) return FormatFichier::png;
  if (commence_par(tete, "GIF87a"sv) || commence_par(tete, "GIF89a"sv)) return FormatFichier::gif;
  if (commence_par(tete, "RIFF"sv) && commence_par(tete, "WEBP"sv, 8)) return FormatFichier::webp;
  const ByteReader in(tete);
  const auto taille = in.U32(0, false), type = in.U32(4, false);
  if (!taille || !type) return FormatFichier::autre;
  if (*type == FourCc("ftyp")) {
    const auto majeure = in.U32(8, false);
    if (*taille < 16 || !majeure) return FormatFichier::autre;
    // The compatible brands follow the major brand and its version, up to the box's end.
    const std::uint64_t fin = std::min<std::uint64_t>(*taille, in.size());
    auto compatible = [&](bool (*marque)(std::uint32_t)) {
      for (std::uint64_t p = 16; p + 4 <= fin; p += 4) {
        if (marque(*in.U32(p, false))) return true;
      }
      return false;
    };
    // An AVIF names mif1 among its brands, as a HEIF does: its own brand tells it.
    const auto marque_avif = [](std::uint32_t m) { return une_de(m, {"avif", "avis"}); };
    const bool majeure_hevc = une_de(*majeure, {"heic", "heix", "heim", "heis", "hevc", "hevx"});
    if (!majeure_hevc && (marque_avif(*majeure) || compatible(marque_avif))) {
      return FormatFichier::avif;
    }
    if (marque_heif(*majeure) || compatible(marque_heif)) return FormatFichier::heif;
    if (marque_video(*majeure)) return FormatFichier::video;
    // Sound files and still pictures in the same boxes.
    if (une_de(*majeure, {"M4A ", "M4B ", "M4P "})) return FormatFichier::son;
    if (une_de(*majeure, {"crx ", "jp2 "})) return FormatFichier::autre;
    return compatible(marque_video) ? FormatFichier::video : FormatFichier::autre;
  }
  // A size of 0 (to the end of the file) or 1 (a 64-bit size follows) is valid for these.
  if ((*taille == 0 || *taille == 1 || *taille >= 8) &&
      une_de(*type, {"moov", "mdat", "wide", "free", "skip", "pnot"})) {
    return FormatFichier::video;
  }
  return FormatFichier::autre;
}

}  // namespace galerion
