// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/metadonnees_images.h"

#include <algorithm>
#include <string_view>

#include "exif/source_octets.h"

namespace galerion {
namespace {

constexpr std::string_view k_mot_cle_xmp = "XML:com.adobe.xmp";

bool egal(std::span<const std::uint8_t> octets, std::string_view texte) {
  return octets.size() == texte.size() &&
         std::equal(texte.begin(), texte.end(), octets.begin(),
                    [](char c, std::uint8_t o) { return static_cast<std::uint8_t>(c) == o; });
}

std::vector<std::uint8_t> copie(std::span<const std::uint8_t> octets) {
  return {octets.begin(), octets.end()};
}

// Some writers keep the JPEG segment's "Exif\0\0" before the TIFF header.
std::span<const std::uint8_t> sans_prefixe_exif(std::span<const std::uint8_t> bloc) {
  if (bloc.size() >= 6 && egal(bloc.first(6), std::string_view("Exif\0\0", 6))) {
    return bloc.subspan(6);
  }
  return bloc;
}

// The text of an iTXt chunk when it is the XMP packet, stored uncompressed: keyword, NUL,
// compression flag and method, language tag, NUL, translated keyword, NUL, then the text.
std::span<const std::uint8_t> xmp_itxt(std::span<const std::uint8_t> donnees) {
  const auto nul = [&](std::size_t depuis) {
    const auto it = std::find(donnees.begin() + static_cast<long>(std::min(depuis, donnees.size())),
                              donnees.end(), std::uint8_t{0});
    return static_cast<std::size_t>(it - donnees.begin());
  };
  const std::size_t fin_mot = nul(0);
  if (fin_mot >= donnees.size() || !egal(donnees.first(fin_mot), k_mot_cle_xmp)) return {};
  if (fin_mot + 3 > donnees.size() || donnees[fin_mot + 1] != 0) return {};  // compressed
  const std::size_t fin_langue = nul(fin_mot + 3);
  if (fin_langue >= donnees.size()) return {};
  const std::size_t fin_traduit = nul(fin_langue + 1);
  if (fin_traduit >= donnees.size()) return {};
  return donnees.subspan(fin_traduit + 1);
}

}  // namespace

MetadonneesImage lire_metadonnees_png(std::span<const std::uint8_t> octets) {
  MetadonneesImage m;
  const ByteReader in(octets);
  const auto signature = in.Bytes(0, 8);
  if (!signature || !egal(*signature, "\x89PNG\r\n\x1a\n")) return m;
  // Chunks: length, type, data, CRC. The walk ends at IEND or where the bytes end.
  for (std::uint64_t p = 8;;) {
    const auto longueur = in.U32(p, false);
    const auto type = in.Bytes(p + 4, 4);
    if (!longueur || !type || egal(*type, "IEND")) break;
    const auto donnees = in.Bytes(p + 8, *longueur);
    if (!donnees) break;
    if (egal(*type, "IHDR") && donnees->size() >= 8) {
      m.largeur = in.U32(p + 8, false).value_or(0);
      m.hauteur = in.U32(p + 12, false).value_or(0);
    } else if (egal(*type, "eXIf") && m.exif.empty()) {
      m.exif = copie(sans_prefixe_exif(*donnees));
    } else if (egal(*type, "iTXt") && m.xmp.empty()) {
      m.xmp = copie(xmp_itxt(*donnees));
    }
    p += 12 + std::uint64_t{*longueur};
  }
  return m;
}

MetadonneesImage lire_metadonnees_webp(std::span<const std::uint8_t> octets) {
  MetadonneesImage m;
  const ByteReader in(octets);
  const auto riff = in.Bytes(0, 4), forme = in.Bytes(8, 4);
  if (!riff || !forme || !egal(*riff, "RIFF") || !egal(*forme, "WEBP")) return m;
  // Chunks: FourCC, little-endian length, data padded to an even length.
  for (std::uint64_t p = 12;;) {
    const auto type = in.Bytes(p, 4);
    const auto longueur = in.U32(p + 4, true);
    if (!type || !longueur) break;
    const auto donnees = in.Bytes(p + 8, *longueur);
    if (!donnees) break;
    const ByteReader d(*donnees);
    const auto u24 = [&](std::uint64_t a) -> std::uint32_t {
      const auto b = d.Bytes(a, 3);
      return b ? (*b)[0] | (*b)[1] << 8 | (*b)[2] << 16 : 0;
    };
    if (egal(*type, "VP8X") && d.Has(4, 6)) {
      m.largeur = u24(4) + 1;
      m.hauteur = u24(7) + 1;
    } else if (egal(*type, "VP8 ") && m.largeur == 0 && d.Has(6, 4)) {
      // A key frame: frame tag, start code 9D 01 2A, then 14-bit width and height.
      m.largeur = d.U16(6, true).value_or(0) & 0x3FFF;
      m.hauteur = d.U16(8, true).value_or(0) & 0x3FFF;
    } else if (egal(*type, "VP8L") && m.largeur == 0 && d.U8(0) == 0x2F && d.Has(1, 4)) {
      // Signature 2F, then width - 1 and height - 1 on 14 bits each.
      const std::uint32_t bits = d.U32(1, true).value_or(0);
      m.largeur = (bits & 0x3FFF) + 1;
      m.hauteur = ((bits >> 14) & 0x3FFF) + 1;
    } else if (egal(*type, "EXIF") && m.exif.empty()) {
      m.exif = copie(sans_prefixe_exif(*donnees));
    } else if (egal(*type, "XMP ") && m.xmp.empty()) {
      m.xmp = copie(*donnees);
    }
    p += 8 + std::uint64_t{*longueur} + (*longueur & 1);
  }
  return m;
}

MetadonneesImage lire_metadonnees_gif(std::span<const std::uint8_t> octets) {
  MetadonneesImage m;
  const ByteReader in(octets);
  const auto signature = in.Bytes(0, 6);
  if (!signature || !(egal(*signature, "GIF87a") || egal(*signature, "GIF89a"))) return m;
  m.largeur = in.U16(6, true).value_or(0);
  m.hauteur = in.U16(8, true).value_or(0);
  return m;
}

}  // namespace galerion
