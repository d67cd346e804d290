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
#include "tools/cresizer/source_image.h"

namespace cresizer {

class SourceWebp final : public LecteurImage {
 public:
  static galerion::Result<SourceWebp> analyser(const std::string& chemin,
                                               std::span<const std::uint8_t> octets,
                                               galerion::CouleurFond fond);

  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  int orientation() const override { return 1; }
  const ProfilIcc& profil() const override { return profil_; }
  bool cmjn_inverse() const override { return false; }
  int echelle(int, int) const override { return 8; }
  // RGB; `huitiemes` is ignored.
  galerion::Result<Decodee> decoder(int huitiemes) const override;

 private:
  std::string chemin_;
  std::span<const std::uint8_t> octets_;
  galerion::CouleurFond fond_;
  int largeur_ = 0;
  int hauteur_ = 0;
  bool alpha_ = false;
  ProfilIcc profil_;
};

}  // namespace cresizer
