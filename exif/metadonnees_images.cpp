// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/metadonnees_images.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace galerion {
namespace {

constexpr std::string_view k_mot_cle_xmp = "XML:com.adobe.xmp";
// What a JPEG segment can hold; a larger block could not be given to the readers anyway.
constexpr std::uint32_t k_max_bloc = 0xFFFF;
// Real files have a few dozen chunks; this bounds the reads a crafted file can ask for.
constexpr int k_max_morceaux = 4096;

bool egal(std::span<const std::uint8_t> octets, std::string_view texte) {
  return octets.size() == texte.size() &&
         std::equal(texte.begin(), texte.end(), octets.begin(),
                    [](char c, std::uint8_t o) { return static_cast<std::uint8_t>(c) == o; });
}

// The n bytes at pos, all of them or none.
std::optional<std::vector<std::uint8_t>> lire(const SourceOctets& f, std::uint64_t pos,
                                              std::uint64_t n) {
  if (pos > f.size() || n > f.size() - pos) return std::nullopt;
  auto octets = f.Read(pos, static_cast<std::size_t>(n));
  if (octets.size() != n) return std::nullopt;
  return octets;
}

// Some writers keep the JPEG segment's "Exif\0\0" before the TIFF header.
std::vector<std::uint8_t> sans_prefixe_exif(std::vector<std::uint8_t> bloc) {
  if (bloc.size() >= 6 && egal(std::span(bloc).first(6), std::string_view("Exif\0\0", 6))) {
    bloc.erase(bloc.begin(), bloc.begin() + 6);
  }
  return bloc;
}

// The text of an iTXt chunk when it is the XMP packet, stored uncompressed: keyword, NUL,
// compression flag and method, language tag, NUL, translated keyword, NUL, then the text.
std::vector<std::uint8_t> xmp_itxt(std::span<const std::uint8_t> donnees) {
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
  const auto texte = donnees.subspan(fin_traduit + 1);
  return {texte.begin(), texte.end()};
}

}  // namespace

MetadonneesImage lire_metadonnees_png(const SourceOctets& fichier) {
  MetadonneesImage m;
  const auto signature = lire(fichier, 0, 8);
  if (!signature || !egal(*signature, "\x89PNG\r\n\x1a\n")) return m;
  // Chunks: length, type, data, CRC. The walk ends at IEND or where the file ends.
  std::uint64_t p = 8;
  for (int n = 0; n < k_max_morceaux; ++n) {
    const auto entete = lire(fichier, p, 8);
    if (!entete) break;
    const ByteReader e(*entete);
    const std::uint32_t longueur = *e.U32(0, false);
    const auto type = std::span<const std::uint8_t>(*entete).subspan(4);
    if (egal(type, "IEND")) break;
    const bool voulu = egal(type, "IHDR") || (egal(type, "eXIf") && m.exif.empty()) ||
                       (egal(type, "iTXt") && m.xmp.empty());
    if (voulu && longueur <= k_max_bloc) {
      const auto donnees = lire(fichier, p + 8, longueur);
      if (!donnees) break;
      const ByteReader d(*donnees);
      if (egal(type, "IHDR") && d.Has(0, 8)) {
        m.largeur = *d.U32(0, false);
        m.hauteur = *d.U32(4, false);
      } else if (egal(type, "eXIf")) {
        m.exif = sans_prefixe_exif(*donnees);
      } else if (egal(type, "iTXt")) {
        m.xmp = xmp_itxt(*donnees);
      }
    }
    p += 12 + std::uint64_t{longueur};
  }
  return m;
}

MetadonneesImage lire_metadonnees_webp(const SourceOctets& fichier) {
  MetadonneesImage m;
  const auto entete_riff = lire(fichier, 0, 12);
  if (!entete_riff) return m;
  const auto riff = std::span<const std::uint8_t>(*entete_riff);
  if (!egal(riff.first(4), "RIFF") || !egal(riff.subspan(8), "WEBP")) return m;
  // Chunks: FourCC, little-endian length, data padded to an even length. Of the picture's
  // own chunks, only the first bytes that hold the size are read.
  std::uint64_t p = 12;
  for (int n = 0; n < k_max_morceaux; ++n) {
    const auto entete = lire(fichier, p, 8);
    if (!entete) break;
    const auto type = std::span<const std::uint8_t>(*entete).first(4);
    const std::uint32_t longueur = *ByteReader(*entete).U32(4, true);
    const bool image = egal(type, "VP8X") || egal(type, "VP8 ") || egal(type, "VP8L");
    const bool voulu =
        (egal(type, "EXIF") && m.exif.empty()) || (egal(type, "XMP ") && m.xmp.empty());
    if (image && m.largeur == 0) {
      const auto debut = lire(fichier, p + 8, std::min<std::uint32_t>(longueur, 10));
      if (!debut) break;
      const ByteReader d(*debut);
      const auto u24 = [&](std::uint64_t a) -> std::uint32_t {
        const auto b = d.Bytes(a, 3);
        return b ? std::uint32_t{(*b)[0]} | std::uint32_t{(*b)[1]} << 8 |
                       std::uint32_t{(*b)[2]} << 16
                 : 0;
      };
      if (egal(type, "VP8X") && d.Has(4, 6)) {
        m.largeur = u24(4) + 1;
        m.hauteur = u24(7) + 1;
      } else if (egal(type, "VP8 ") && d.Has(6, 4)) {
        // A key frame: frame tag, start code 9D 01 2A, then 14-bit width and height.
        m.largeur = *d.U16(6, true) & 0x3FFFu;
        m.hauteur = *d.U16(8, true) & 0x3FFFu;
      } else if (egal(type, "VP8L") && d.U8(0) == 0x2F && d.Has(1, 4)) {
        // Signature 2F, then width - 1 and height - 1 on 14 bits each.
        const std::uint32_t bits = *d.U32(1, true);
        m.largeur = (bits & 0x3FFF) + 1;
        m.hauteur = ((bits >> 14) & 0x3FFF) + 1;
      }
    } else if (voulu && longueur <= k_max_bloc) {
      auto donnees = lire(fichier, p + 8, longueur);
      if (!donnees) break;
      if (egal(type, "EXIF")) {
        m.exif = sans_prefixe_exif(std::move(*donnees));
      } else {
        m.xmp = std::move(*donnees);
      }
    }
    p += 8 + std::uint64_t{longueur} + (longueur & 1);
  }
  return m;
}

MetadonneesImage lire_metadonnees_gif(const SourceOctets& fichier) {
  MetadonneesImage m;
  const auto entete = lire(fichier, 0, 10);
  if (!entete) return m;
  const auto signature = std::span<const std::uint8_t>(*entete).first(6);
  if (!(egal(signature, "GIF87a") || egal(signature, "GIF89a"))) return m;
  const ByteReader e(*entete);
  m.largeur = *e.U16(6, true);
  m.hauteur = *e.U16(8, true);
  return m;
}

}  // namespace galerion
