// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader of the resizer: the first frame, which is the whole picture of a still GIF
// and the picture shown for an animated one, laid on its logical screen; what the frame does
// not cover and its transparent colour take the album's background. GIF has no colour
// profile: its colours are sRGB. Every failure is a French message naming the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commun/contrat_cresizer.h"
#include "commun/resultat.h"
#include "tools/cresizer/lecteur_entier.h"

namespace cresizer {

class SourceGif final : public LecteurEntier {
 public:
  static galerion::Result<SourceGif> analyser(const std::string& chemin,
                                              std::span<const std::uint8_t> octets,
                                              galerion::CouleurFond fond);

  // RGB; `huitiemes` is ignored.
  galerion::Result<Decodee> decoder(int huitiemes) const override;
};

}  // namespace cresizer
