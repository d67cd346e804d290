// SPDX-License-Identifier: GPL-3.0-or-later
// The HEIF reader of the resizer (HEIC photos of phones, and AVIF pictures, the same boxes
// around AV1): the primary image of the file,
// decoded by libheif with the image's own transforms (irot, imir, clap) applied, so that the
// EXIF orientation such a file also carries is not applied a second time. The embedded ICC
// profile goes the way of a JPEG's; without one, the colours its code points describe (an
// 'nclx' box) are converted the same way. An alpha plane is laid on the album's background.
// Every failure is a French message naming the file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "commun/contrat_cresizer.h"
#include "commun/resultat.h"
#include "tools/cresizer/source_image.h"

struct heif_context;
struct heif_image_handle;

namespace cresizer {

// True when the bytes begin with an ISOBMFF 'ftyp' box of a HEIF or AVIF still image.
bool est_heif(std::span<const std::uint8_t> octets);

class SourceHeif final : public LecteurImage {
 public:
  // Reads the structure of `octets` (the whole file, kept alive by the caller) and its primary
  // image's size and profile; decodes nothing yet.
  static galerion::Result<SourceHeif> analyser(const std::string& chemin,
                                               std::span<const std::uint8_t> octets,
                                               galerion::CouleurFond fond = galerion::k_fond_blanc);

  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  int orientation() const override { return 1; }
  const ProfilIcc& profil() const override { return profil_; }
  bool cmjn_inverse() const override { return false; }
  // HEVC has no reduced-scale decode: always the whole picture.
  int echelle(int, int) const override { return 8; }
  // The picture, upright, in RGB (grey pictures too); `huitiemes` is ignored.
  galerion::Result<Decodee> decoder(int huitiemes) const override;

 private:
  struct Liberer {
    void operator()(heif_context* c) const;
    void operator()(const heif_image_handle* h) const;
  };
  std::string chemin_;
  std::unique_ptr<heif_context, Liberer> contexte_;
  std::unique_ptr<const heif_image_handle, Liberer> image_;
  int largeur_ = 0;
  int hauteur_ = 0;
  bool alpha_ = false;
  galerion::CouleurFond fond_;
  std::string nom_format_;  // for the messages: HEIF or AVIF
  ProfilIcc profil_;
};

}  // namespace cresizer
