// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/boites_isobmff.h"

#include <algorithm>

namespace galerion {

// Reads one box header from the source and fetches box content for the walker. lire_boite takes
// the 32-bit size and type big-endian, switches to the 64-bit size when the size is 1, and runs to
// the parent's end when it is 0. contenu and debut_contenu read from the content start, bounded by
// `max` or `n`.
std::optional<Boite> lire_boite(const SourceOctets& source, std::uint64_t pos, std::uint64_t fin) {
  if (pos >= fin) return std::nullopt;
  // The longest header: size, type, 64-bit size.
  const std::vector<std::uint8_t> octets = source.Read(pos, 16);
  const ByteReader entete(octets);
  const auto taille32 = entete.U32(0, false);
  const auto type = entete.U32(4, false);
  if (!taille32 || !type) return std::nullopt;
  Boite b;
  b.type = *type;
  b.debut = pos;
  b.contenu = pos + 8;
  std::uint64_t taille = *taille32;
  if (taille == 1) {
    const auto taille64 = entete.U64(8, false);
    if (!taille64) return std::nullopt;
    taille = *taille64;
    b.contenu = pos + 16;
  } else if (taille == 0) {
    taille = fin - pos;
  }
  // Example: pos 100, fin 200, size 120 is rejected, since 120 > 100; a size below the header
  // would put fin before contenu and make longueur() wrap.
  if (taille < b.contenu - pos || taille > fin - pos) return std::nullopt;
  b.fin = pos + taille;
  return b;
}

std::vector<std::uint8_t> ParcoursBoites::contenu(const Boite& b, std::size_t max) const {
  // The length is compared as 64 bits before the cast, so a huge box cannot be truncated into a
  // small read.
  if (b.longueur() > max) return {};
  return source_.Read(b.contenu, static_cast<std::size_t>(b.longueur()));
}

std::vector<std::uint8_t> ParcoursBoites::debut_contenu(const Boite& b, std::size_t n) const {
  return source_.Read(b.contenu,
                      static_cast<std::size_t>(std::min<std::uint64_t>(n, b.longueur())));
}

}  // namespace galerion
