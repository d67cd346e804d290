/*
 * Walks the header segments of a JPEG held in memory, and the other functions build on that walk:
 * a_marqueur_adobe looks for an Adobe APP14 payload, premier_commentaire takes the first COM text,
 * and avec_commentaire finds where a new COM segment goes. Each payload is a view into the
 * caller's bytes, so it is valid only while those bytes are.
 */
#include "tools/cresizer/segments_jpeg.h"

#include <algorithm>

namespace cresizer {

std::vector<Segment> segments_entete(std::span<const std::uint8_t> jpeg) {
  std::vector<Segment> segments;
  if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return segments;
  std::size_t pos = 2;
  // Four bytes are needed for a marker and its length; stopping at SOS or EOI keeps entropy-coded
  // data out of the walk.
  while (jpeg.size() - pos >= 4) {
    if (jpeg[pos] != 0xFF) break;
    const std::uint8_t marqueur = jpeg[pos + 1];
    if (marqueur == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (marqueur == 0xDA || marqueur == 0xD9) break;
    const std::size_t longueur = (std::size_t{jpeg[pos + 2]} << 8) | jpeg[pos + 3];
    // The length counts its own two bytes but not the marker, so below 2 is malformed; a length of
    // 16 means 14 payload bytes from pos + 4.
    if (longueur < 2 || jpeg.size() - pos - 2 < longueur) break;
    segments.push_back({marqueur, pos, jpeg.subspan(pos + 4, longueur - 2)});
    pos += 2 + longueur;
  }
  return segments;
}

bool a_marqueur_adobe(std::span<const std::uint8_t> jpeg) {
  const auto segments = segments_entete(jpeg);
  return std::any_of(segments.begin(), segments.end(), [](const Segment& s) {
    static constexpr std::uint8_t k_adobe[] = {'A', 'd', 'o', 'b', 'e'};
    return s.marqueur == 0xEE && s.contenu.size() >= 12 &&
           std::equal(std::begin(k_adobe), std::end(k_adobe), s.contenu.begin());
  });
}

std::optional<std::string> premier_commentaire(std::span<const std::uint8_t> jpeg) {
  for (const Segment& s : segments_entete(jpeg)) {
    if (s.marqueur == 0xFE) return std::string(s.contenu.begin(), s.contenu.end());
  }
  return std::nullopt;
}

std::vector<std::uint8_t> avec_commentaire(std::span<const std::uint8_t> jpeg,
                                           std::string_view texte) {
  std::size_t insertion = 2;
  for (const Segment& s : segments_entete(jpeg)) {
    // Only a leading run of APP0 segments is skipped: for SOI, APP0, APP1 the comment lands
    // between APP0 and APP1.
    if (s.marqueur != 0xE0) break;
    insertion = s.debut + 4 + s.contenu.size();
  }
  // The text is cut to 65533 bytes so that, with its own two bytes, the length fits the 16-bit
  // field at 65535.
  const std::size_t longueur = std::min<std::size_t>(texte.size(), 65533) + 2;
  std::vector<std::uint8_t> sortie;
  sortie.reserve(jpeg.size() + longueur + 2);
  sortie.insert(sortie.end(), jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(insertion));
  sortie.push_back(0xFF);
  sortie.push_back(0xFE);
  sortie.push_back(static_cast<std::uint8_t>(longueur >> 8));
  sortie.push_back(static_cast<std::uint8_t>(longueur & 0xFF));
  sortie.insert(sortie.end(), texte.begin(),
                texte.begin() + static_cast<std::ptrdiff_t>(longueur - 2));
  sortie.insert(sortie.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(insertion), jpeg.end());
  return sortie;
}

}  // namespace cresizer
