// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers of PNG, WebP and GIF share: the whole picture decoded at once from the
// file's bytes, at its full size (these formats have no reduced decode), upright as stored,
// transparent parts laid on the album's background when decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commun/contrat_cresizer.h"
#include "tools/cresizer/source_image.h"

namespace cresizer {

class LecteurEntier : public LecteurImage {
 public:
  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  int orientation() const override { return 1; }
  const ProfilIcc& profil() const override { return profil_; }
  bool cmjn_inverse() const override { return false; }
  int echelle(int, int) const override { return 8; }

 protected:
  LecteurEntier() = default;

  std::string chemin_;
  std::span<const std::uint8_t> octets_;
  galerion::CouleurFond fond_;
  int largeur_ = 0;
  int hauteur_ = 0;
  ProfilIcc profil_;
};

}  // namespace cresizer
