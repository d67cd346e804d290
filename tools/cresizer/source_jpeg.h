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

namespace cresizer {

// Decompression-bomb guard: a few bytes can declare a picture of billions of pixels.
// 120 megapixels is above every camera sold; beyond it the photo is refused.
inline constexpr std::uint64_t k_pixels_max = 120'000'000;
// A JPEG of 120 megapixels at the highest quality stays well below this.
inline constexpr std::uint64_t k_octets_max = 256ULL * 1024 * 1024;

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

  // After lire(): the picture decoded at 1/reduction of its size (1, 2, 4 or 8), with
  // grayscale kept as one plane, YCbCr as its planes, and RGB, CMYK and YCCK as RGB.
  galerion::Result<Image> decoder(int reduction) const;

 private:
  std::string chemin_;
  int fd_ = -1;
  EtatFichier etat_;
  // Not a vector: the file is read straight into it, without zero-filling it first.
  std::unique_ptr<std::uint8_t[]> octets_;
  std::size_t taille_lue_ = 0;
  int largeur_ = 0;
  int hauteur_ = 0;
  int sous_echantillonnage_ = 0;
  int espace_ = 0;
  int orientation_ = 1;
  bool adobe_ = false;
};

// The reduction (1, 2, 4 or 8) for making a picture of `cible_l` x `cible_h` from one of
// `largeur` x `hauteur`: the largest that still leaves at least twice the target in both
// directions, so the Lanczos filter has real detail to work from.
int choisir_reduction(int largeur, int hauteur, int cible_l, int cible_h);

// CMYK samples to RGB. `adobe` : the samples are stored inverted (0 means full ink), as
// Adobe's programs write them.
Plan cmjn_vers_rgb(const Plan& cmjn, bool adobe);

// A French reason for a TurboJPEG message.
std::string raison_jpeg(const std::string& message_bibliotheque);

}  // namespace cresizer
