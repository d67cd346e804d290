// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/segments_jpeg.h"

#include <algorithm>

namespace galerion {
namespace {

constexpr std::uint8_t k_sos = 0xDA;
constexpr std::uint8_t k_eoi = 0xD9;
constexpr std::uint8_t k_com = 0xFE;
constexpr std::uint8_t k_app0 = 0xE0;

// True when the pair cannot open a segment: the first byte is not FF, or FF is followed by fill
// (FF), a stuffed 00, a second start-of-image or end-of-image.
bool hors_segment(std::uint8_t premier, std::uint8_t second) {
  return premier != 0xFF || second == 0xFF || second == 0x00 || second == 0xD8 || second == k_eoi;
}

}  // namespace

bool commence_par_soi(const ByteReader& in) { return in.U8(0) == 0xFF && in.U8(1) == 0xD8; }

// Each call checks the marker pair at position_ under the chosen rules, reads the big-endian
// length after it and moves position_ to fin(). Once any check fails, fini_ stays set and every
// later call returns nullopt at once. Under paire_hors_segment, start-of-scan is returned like any
// segment.
std::optional<SegmentJpeg> ParcoursSegments::suivant() {
  while (!fini_) {
    const auto premier = in_.U8(position_), second = in_.U8(position_ + 1);
    if (!premier || !second) break;
    if (regles_.fin == ReglesSegments::Fin::paire_hors_segment) {
      if (hors_segment(*premier, *second)) {
        sur_donnees_image_ = true;
        break;
      }
    } else {
      if (*premier != 0xFF) break;
      // Fill bytes are stepped over one at a time: in FF FF FF E1, the segment is found at the
      // last FF.
      if (*second == 0xFF) {
        ++position_;
        continue;
      }
      if (*second == k_sos || *second == k_eoi) break;
    }
    const auto longueur = in_.U16(position_ + 2, false);
    if (!longueur) break;
    // fin() is always at least debut + 2, so even a length of 0 or 1 moves the walk forward and it
    // cannot loop.
    if (regles_.longueur_minimale && *longueur < 2) break;
    if (regles_.segment_entier && !in_.Has(position_ + 4, *longueur - 2u)) break;
    const SegmentJpeg s{*second, position_, *longueur};
    position_ = s.fin();
    return s;
  }
  fini_ = true;
  return std::nullopt;
}

// These rules stop at start-of-scan and drop a segment cut short by the end of the bytes.
std::vector<SegmentJpeg> segments_entete(std::span<const std::uint8_t> jpeg) {
  std::vector<SegmentJpeg> segments;
  const ByteReader in(jpeg);
  if (!commence_par_soi(in)) return segments;
  ParcoursSegments parcours(in, k_regles_cresizer);
  while (const auto s = parcours.suivant()) segments.push_back(*s);
  return segments;
}

// Both ends are clamped to the buffer, so Bytes cannot fail. For example, a segment at 2 with
// length 100 in a 50-byte buffer gives the 44 bytes from 6 to 50.
std::span<const std::uint8_t> donnees_segment(std::span<const std::uint8_t> jpeg,
                                              const SegmentJpeg& segment) {
  const ByteReader in(jpeg);
  const std::uint64_t debut = std::min<std::uint64_t>(segment.donnees(), in.size());
  const std::uint64_t fin = std::clamp<std::uint64_t>(segment.fin(), debut, in.size());
  return *in.Bytes(debut, fin - debut);
}

// The raw bytes are returned with no character conversion. An empty COM segment gives an empty
// string, not nullopt.
std::optional<std::string> premier_commentaire(std::span<const std::uint8_t> jpeg) {
  for (const SegmentJpeg& s : segments_entete(jpeg)) {
    if (s.marqueur == k_com) {
      const auto texte = donnees_segment(jpeg, s);
      return std::string(texte.begin(), texte.end());
    }
  }
  return std::nullopt;
}

// The insertion point starts just after start-of-image and moves past each leading APP0 segment,
// stopping at the first other marker.
std::vector<std::uint8_t> avec_commentaire(std::span<const std::uint8_t> jpeg,
                                           std::string_view texte) {
  std::size_t insertion = 2;
  for (const SegmentJpeg& s : segments_entete(jpeg)) {
    if (s.marqueur != k_app0) break;
    insertion = static_cast<std::size_t>(s.fin());
  }
  // The length counts its own two bytes: a 10-byte text gives 12. The 65533 cap keeps the total at
  // or under 65535.
  const std::size_t longueur = std::min<std::size_t>(texte.size(), 65533) + 2;
  std::vector<std::uint8_t> sortie;
  // The extra 2 is for the FF FE marker itself.
  sortie.reserve(jpeg.size() + longueur + 2);
  const auto avant = jpeg.first(insertion);
  sortie.insert(sortie.end(), avant.begin(), avant.end());
  sortie.insert(sortie.end(), {0xFF, k_com, static_cast<std::uint8_t>(longueur >> 8),
                               static_cast<std::uint8_t>(longueur & 0xFF)});
  sortie.insert(sortie.end(), texte.begin(),
                texte.begin() + static_cast<std::ptrdiff_t>(longueur - 2));
  const auto apres = jpeg.subspan(insertion);
  sortie.insert(sortie.end(), apres.begin(), apres.end());
  return sortie;
}

}  // namespace galerion
