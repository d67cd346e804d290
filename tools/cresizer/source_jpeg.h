// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG reader of the resizer: the header of a file's bytes, then the picture decoded at
// a reduced scale (the DCT-domain shrink of libjpeg-turbo, which skips most of the decoding
// work). Every failure is a French message naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "commun/resultat.h"
#include "tools/cresizer/source_image.h"

namespace cresizer {

class SourceJpeg final : public LecteurImage {
 public:
  // Reads the JPEG header of `octets` (the whole file, kept alive by the caller); checks that
  // it is a JPEG the resizer handles and not above the pixel limit.
  static galerion::Result<SourceJpeg> analyser(const std::string& chemin,
                                               std::span<const std::uint8_t> octets);

  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  int orientation() const override { return orientation_; }
  const ProfilIcc& profil() const override { return profil_; }
  bool cmjn_inverse() const override { return adobe_; }
  int echelle(int cible_l, int cible_h) const override;

  // The picture decoded at `huitiemes`/8 of its size (1 to 8), as grey (one channel), RGB
  // (YCbCr and RGB files) or CMYK (CMYK and YCCK files, as stored).
  galerion::Result<Decodee> decoder(int huitiemes) const override;

 private:
  std::string chemin_;
  std::span<const std::uint8_t> octets_;
  int largeur_ = 0;
  int hauteur_ = 0;
  int espace_ = 0;
  int orientation_ = 1;
  bool adobe_ = false;
  ProfilIcc profil_;
};

// Times the target that the decode keeps before the Lanczos filter: below 3, the scaled
// decode's own softness shows against a resize of the whole picture in linear light.
inline constexpr int k_marge_decodage = 3;

// The decode scale, in eighths (1 to 8), for making a picture of `cible_l` x `cible_h` from
// one of `largeur` x `hauteur`: the smallest that leaves at least k_marge_decodage times
// the target in both directions (8 when none does), made the one that TurboJPEG itself
// picks for the decoded size it gives.
int choisir_echelle(int largeur, int hauteur, int cible_l, int cible_h);

// CMYK samples to RGB. `adobe` : the samples are stored inverted (0 means full ink), as
// Adobe's programs write them.
Plan cmjn_vers_rgb(const Plan& cmjn, bool adobe);

// A French reason for a TurboJPEG message.
std::string raison_jpeg(const std::string& message_bibliotheque);

}  // namespace cresizer
