// SPDX-License-Identifier: GPL-3.0-or-later
// The WebP reader of the resizer (pictures of messaging apps and of the web): lossy or
// lossless, decoded by libwebp, transparent parts laid on the album's background, colours
// from its 'ICCP' chunk when it has one. An animated WebP is not a photo: refused by name.
// Every failure is a French message naming the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commun/contrat_cresizer.h"
#include "commun/resultat.h"
#include "tools/cresizer/lecteur_entier.h"

namespace cresizer {

class SourceWebp final : public LecteurEntier {
 public:
  static galerion::Result<SourceWebp> analyser(const std::string& chemin,
                                               std::span<const std::uint8_t> octets,
                                               galerion::CouleurFond fond);

  // RGB; `huitiemes` is ignored.
  galerion::Result<Decodee> decoder(int huitiemes) const override;

 private:
  bool alpha_ = false;
};

}  // namespace cresizer
