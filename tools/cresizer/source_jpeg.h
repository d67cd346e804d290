// A source photo: opened once, its state taken for the incremental rule, then read whole
// and decoded at a reduced scale (the DCT-domain shrink of libjpeg-turbo, which skips most
// of the decoding work). Every failure is a French message naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "generator/result.h"
#include "tools/cresizer/empreinte.h"
#include "tools/cresizer/plan_image.h"
#include "tools/cresizer/profil_icc.h"

namespace cresizer {

// Decompression-bomb guard: a few bytes can declare a picture of billions of pixels.
// 120 megapixels is above every camera sold; beyond it the photo is refused.
inline constexpr std::uint64_t k_pixels_max = 120'000'000;
// A JPEG of 120 megapixels at the highest quality stays well below this.
inline constexpr std::uint64_t k_octets_max = 256ULL * 1024 * 1024;

struct Decodee {
  Plan pixels;
  // The extent of the whole photo in decoded samples (see ImageLineaire).
  double etendue_x = 0;
  double etendue_y = 0;
};

class SourceJpeg {
 public:
  SourceJpeg() = default;
  SourceJpeg(SourceJpeg&& autre) noexcept;
  SourceJpeg& operator=(SourceJpeg&& autre) noexcept;
  SourceJpeg(const SourceJpeg&) = delete;
  SourceJpeg& operator=(const SourceJpeg&) = delete;
  ~SourceJpeg();

  // Opens the file and takes its state; reads nothing yet.
  static galerion::Result<SourceJpeg> ouvrir(const std::string& chemin);

  const std::string& chemin() const { return chemin_; }
  const EtatFichier& etat() const { return etat_; }

  // Reads the whole file and its JPEG header; checks that it is a JPEG the resizer handles
  // and not above the pixel limit.
  galerion::Status lire();

  // After lire(): the stored size, and the EXIF orientation (1 to 8).
  int largeur() const { return largeur_; }
  int hauteur() const { return hauteur_; }
  int orientation() const { return orientation_; }

  // After lire(): the embedded colour profile, and whether CMYK samples are stored
  // inverted (0 means full ink), as Adobe's programs write them.
  const ProfilIcc& profil() const { return profil_; }
  bool cmjn_inverse() const { return adobe_; }

  // After lire(): the picture decoded at `huitiemes`/8 of its size (1 to 8), as grey (one
  // channel), RGB (YCbCr and RGB files) or CMYK (CMYK and YCCK files, as stored).
  galerion::Result<Decodee> decoder(int huitiemes) const;

 private:
  std::string chemin_;
  int fd_ = -1;
  EtatFichier etat_;
  // Not a vector: the file is read straight into it, without zero-filling it first.
  std::unique_ptr<std::uint8_t[]> octets_;
  std::size_t taille_lue_ = 0;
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
