// The ICC colour profile embedded in a JPEG: split across APP2 segments that begin
// "ICC_PROFILE\0", each numbered (1 to n) and telling n, to be joined in their order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cresizer {

struct ProfilIcc {
  enum class Etat { absent, present, endommage };
  Etat etat = Etat::absent;
  std::vector<std::uint8_t> octets;  // when present
  std::string raison;                // when damaged, in French
};

// The profile of the JPEG whose header is `jpeg`. Damaged: a chunk missing, repeated or
// numbered outside 1..n, or chunks that disagree on n.
ProfilIcc profil_icc(std::span<const std::uint8_t> jpeg);

}  // namespace cresizer
