// SPDX-License-Identifier: GPL-3.0-or-later
// The ICC colour profile embedded in a JPEG: split across APP2 segments that begin
// "ICC_PROFILE\0", each numbered (1 to n) and telling n, to be joined in their order. A HEIF
// photo without a profile may describe its colours by code points instead, kept in the same
// record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cresizer {

// An RGB space by its chromaticities (CIE x, y) and its tone curve.
struct EspaceRgb {
  enum class Courbe { srgb, gamma_22, gamma_28, lineaire };
  double rouge[2] = {0.64, 0.33};
  double vert[2] = {0.30, 0.60};
  double bleu[2] = {0.15, 0.06};
  double blanc[2] = {0.3127, 0.3290};
  Courbe courbe = Courbe::srgb;
};

// The colours of a picture: an ICC profile, or for HEIF the space its code points describe.
struct ProfilIcc {
  enum class Etat { absent, present, endommage, decrit };
  Etat etat = Etat::absent;
  std::vector<std::uint8_t> octets;  // when present
  // In French: why a damaged profile is not used; else a warning that may come with any state
  // but present (an HDR curve read as an ordinary one).
  std::string raison;
  EspaceRgb espace;  // when decrit
};

// The profile of the JPEG whose header is `jpeg`. Damaged: a chunk missing, repeated or
// numbered outside 1..n, or chunks that disagree on n.
ProfilIcc profil_icc(std::span<const std::uint8_t> jpeg);

}  // namespace cresizer
