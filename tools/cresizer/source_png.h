// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG reader of the resizer (screenshots, pictures saved from the web): decoded by
// libpng to 8 bits (16-bit files rounded down to 8), a palette and grey expanded, transparent
// parts laid on the album's background. Its colours: a 'cICP' chunk's code points, else an
// 'iCCP' profile, else sRGB. Every failure is a French message naming the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "commun/contrat_cresizer.h"
#include "commun/resultat.h"
#include "tools/cresizer/lecteur_entier.h"

namespace cresizer {

// The code points of a PNG's 'cICP' chunk: primaries, transfer, matrix, full range.
struct CicpPng {
  int primaires = 0;
  int transfert = 0;
};

// The 'cICP' chunk of the PNG `octets`, when it comes before the picture data as it must.
// Reads only what the chunk lengths allow.
std::optional<CicpPng> cicp_png(std::span<const std::uint8_t> octets);

class SourcePng final : public LecteurEntier {
 public:
  static galerion::Result<SourcePng> analyser(const std::string& chemin,
                                              std::span<const std::uint8_t> octets,
                                              galerion::CouleurFond fond);

  // Grey (one channel) or RGB; `huitiemes` is ignored.
  galerion::Result<Decodee> decoder(int huitiemes) const override;
};

}  // namespace cresizer
