// The header segments of a JPEG file (markers before the image data): enough to find the
// Adobe colour-transform marker of a source, to read the resizer's own comment back from a
// file it wrote, and to add that comment to a file it is writing. Every length is checked
// against the bytes at hand.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cresizer {

struct Segment {
  std::uint8_t marqueur = 0;
  std::size_t debut = 0;  // offset of the 0xFF of the marker
  std::span<const std::uint8_t> contenu;
};

// Segments from the start of the file up to the first SOS (excluded). Stops quietly at the
// first malformed or incomplete segment, so a file read only in part still gives its head.
std::vector<Segment> segments_entete(std::span<const std::uint8_t> jpeg);

// Whether the file has an Adobe APP14 segment: CMYK written by Adobe's programs (and
// everything that imitates them) stores inverted ink values.
bool a_marqueur_adobe(std::span<const std::uint8_t> jpeg);

// The text of the first COM segment, if any.
std::optional<std::string> premier_commentaire(std::span<const std::uint8_t> jpeg);

// The file with a COM segment holding `texte` inserted after SOI and any APP0 segment.
std::vector<std::uint8_t> avec_commentaire(std::span<const std::uint8_t> jpeg,
                                           std::string_view texte);

}  // namespace cresizer
