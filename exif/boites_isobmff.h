// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes of an ISO base media file (the format of MP4, QuickTime's MOV and HEIF photos):
// each box a 32-bit size, a four-character type, then its content, which for some types is
// boxes again. One walker for the HEIF and video readers: every header is read through the
// byte source and checked against its parent's end, so a box can neither reach outside its
// parent nor make the walk go backwards; a budget bounds the headers a crafted file can have
// read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "exif/source_octets.h"

namespace galerion {

// A box type as the file stores it, big-endian: FourCc("moov").
constexpr std::uint32_t FourCc(std::string_view t) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[3]));
}

struct Boite {
  std::uint32_t type = 0;
  std::uint64_t debut = 0;    // of the header
  std::uint64_t contenu = 0;  // where what follows the header begins
  std::uint64_t fin = 0;      // may lie past the bytes a source holds
  std::uint64_t longueur() const { return fin - contenu; }
};

// The box whose header is at pos, inside a parent that ends at `fin`. A size of 0 runs to the
// parent's end, a size of 1 is followed by a 64-bit size. nullopt when pos is not before `fin`,
// the header cannot be read whole, or its size is smaller than the header or reaches past `fin`.
std::optional<Boite> lire_boite(const SourceOctets& source, std::uint64_t pos, std::uint64_t fin);

class ParcoursBoites {
 public:
  // `budget`: how many headers the walk may read in all, nested walks included.
  explicit ParcoursBoites(const SourceOctets& source,
                          std::uint64_t budget = std::numeric_limits<std::uint64_t>::max())
      : source_(source), reste_(budget) {}

  // Calls f(box) for each box between debut and fin, until f returns false, a header is
  // impossible (the rest of the parent cannot be found) or the budget is spent.
  template <class F>
  void enfants(std::uint64_t debut, std::uint64_t fin, F f) {
    std::uint64_t p = debut;
    while (p < fin && reste_ > 0) {
      --reste_;
      const auto boite = lire_boite(source_, p, fin);
      if (!boite || !f(*boite)) return;
      p = boite->fin;
    }
  }

  // The box's content when it is at most `max` bytes long, else nothing.
  std::vector<std::uint8_t> contenu(const Boite& b, std::size_t max) const;
  // The first bytes of the box's content, at most `n`.
  std::vector<std::uint8_t> debut_contenu(const Boite& b, std::size_t n) const;

 private:
  const SourceOctets& source_;
  std::uint64_t reste_;
};

}  // namespace galerion
