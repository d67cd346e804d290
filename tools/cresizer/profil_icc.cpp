// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/profil_icc.h"

#include <algorithm>
#include <cstring>

#include "exif/segments_jpeg.h"

namespace cresizer {
namespace {

constexpr std::uint8_t k_app2 = 0xE2;
constexpr char k_signature[] = "ICC_PROFILE";  // with its final '\0': 12 bytes
// 14 bytes of chunk header: the 12-byte signature, then the chunk's number and the chunk count.
constexpr std::size_t k_entete = sizeof k_signature + 2;

ProfilIcc endommage(std::string raison) {
  return {ProfilIcc::Etat::endommage, {}, std::move(raison), {}};
}

}  // namespace

ProfilIcc profil_icc(std::span<const std::uint8_t> jpeg) {
  std::vector<std::span<const std::uint8_t>> morceaux;
  int total = 0;
  // Only the header's segments are scanned; a segment that is not APP2 or lacks the signature is
  // skipped.
  for (const galerion::SegmentJpeg& s : galerion::segments_entete(jpeg)) {
    const auto contenu = galerion::donnees_segment(jpeg, s);
    if (s.marqueur != k_app2 || contenu.size() < k_entete ||
        std::memcmp(contenu.data(), k_signature, sizeof k_signature) != 0) {
      continue;
    }
    const int numero = contenu[sizeof k_signature];
    const int nombre = contenu[sizeof k_signature + 1];
    // Numbers start at 1; a count of 0 or a number above the count cannot be placed.
    if (nombre == 0 || numero == 0 || numero > nombre) {
      return endommage("morceau du profil numéroté hors de son compte");
    }
    if (total != 0 && nombre != total) {
      return endommage("morceaux du profil en désaccord sur leur nombre");
    }
    total = nombre;
    // After the first chunk the count equals total, so this resize never shrinks or drops a placed
    // chunk.
    morceaux.resize(static_cast<std::size_t>(total));
    auto& m = morceaux[static_cast<std::size_t>(numero - 1)];
    // A filled slot marks a duplicate; this is also why an empty chunk is refused below, since it
    // would look missing.
    if (!m.empty()) return endommage("morceau du profil en double");
    m = contenu.subspan(k_entete);
    if (m.empty()) return endommage("morceau du profil vide");
  }
  // No chunk at all means no profile: the default, absent state.
  if (total == 0) return {};
  if (std::any_of(morceaux.begin(), morceaux.end(), [](const auto& m) { return m.empty(); })) {
    return endommage("morceau du profil manquant");
  }
  ProfilIcc p;
  p.etat = ProfilIcc::Etat::present;
  // Joined in their numbered order, whatever order the segments came in.
  for (const auto& m : morceaux) p.octets.insert(p.octets.end(), m.begin(), m.end());
  return p;
}

}  // namespace cresizer
