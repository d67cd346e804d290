// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/libheif_ancienne.h"

#include <algorithm>

#include "exif/boites_isobmff.h"
#include "exif/source_octets.h"

namespace cresizer {

// Only the first box is read, and it must be 'ftyp'.
bool porte_marque_tmap(std::span<const std::uint8_t> tete) {
  const galerion::ByteReader in(tete);
  const auto ftyp = galerion::lire_boite(in, 0, in.size());
  if (!ftyp || ftyp->type != galerion::FourCc("ftyp")) return false;
  // Major brand, minor version, then the compatible brands up to the box's end.
  const std::uint64_t fin = std::min<std::uint64_t>(ftyp->fin, in.size());
  for (std::uint64_t p = ftyp->contenu; p + 4 <= fin; p += 4) {
    // The second word is the minor version, not a brand.
    if (p == ftyp->contenu + 4) continue;
    if (in.U32(p, false) == galerion::FourCc("tmap")) return true;
  }
  return false;
}

std::optional<std::string> raison_libheif_ancienne(int majeur, int mineur,
                                                   std::span<const std::uint8_t> tete) {
  // Nothing for 1.19 or later, or without the brand: 1.18 with 'tmap' gives the reason; 1.19 or
  // 2.0 give nothing.
  if (majeur > 1 || (majeur == 1 && mineur >= 19) || !porte_marque_tmap(tete)) {
    return std::nullopt;
  }
  return "photo d'iPhone (iOS 18 ou plus récent) que la libheif installée (" +
         std::to_string(majeur) + "." + std::to_string(mineur) +
         ") ne sait pas lire : installez libheif1 1.19 ou plus récente (paquet de "
         "bookworm-backports sur Debian 12)";
}

}  // namespace cresizer
