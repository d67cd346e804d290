// SPDX-License-Identifier: GPL-3.0-or-later
// A source photo as the resizer sees it: the file, opened once, its state taken for the
// incremental rule, then read whole; and one reader per image format (source_jpeg.h,
// source_heif.h, source_png.h, source_webp.h, source_gif.h), chosen by the file's content, never by
// its name. Every reader gives the same thing to the one resampler: 8-bit samples, the embedded
// colour profile, and the EXIF orientation that is still to be applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commun/contrat_cresizer.h"
#include "commun/resultat.h"
#include "exif/empreinte_copie.h"
#include "tools/cresizer/plan_image.h"
#include "tools/cresizer/profil_icc.h"

namespace cresizer {

// Decompression-bomb guard: a few bytes can declare a picture of billions of pixels.
// 120 megapixels is above every camera sold; beyond it the photo is refused.
inline constexpr std::uint64_t k_pixels_max = 120'000'000;
// A photo of 120 megapixels at the highest quality stays well below this.
inline constexpr std::uint64_t k_octets_max = 256ULL * 1024 * 1024;

struct Decodee {
  Plan pixels;
  // The extent of the whole photo in decoded samples (see ImageLineaire).
  double etendue_x = 0;
  double etendue_y = 0;
};

class FichierSource {
 public:
  FichierSource() = default;
  FichierSource(FichierSource&& autre) noexcept;
  FichierSource& operator=(FichierSource&& autre) noexcept;
  FichierSource(const FichierSource&) = delete;
  FichierSource& operator=(const FichierSource&) = delete;
  ~FichierSource();

  // Opens the file and takes its state; reads nothing yet.
  static galerion::Result<FichierSource> ouvrir(const std::string& chemin);

  const std::string& chemin() const { return chemin_; }
  const EtatFichier& etat() const { return etat_; }

  // The first `n` bytes (fewer when the file is shorter), to tell its format.
  std::vector<std::uint8_t> tete(std::size_t n) const;

  // Reads the whole file.
  galerion::Status lire();
  std::span<const std::uint8_t> octets() const { return {octets_.get(), taille_lue_}; }

 private:
  std::string chemin_;
  int fd_ = -1;
  EtatFichier etat_;
  // Not a vector: the file is read straight into it, without zero-filling it first.
  std::unique_ptr<std::uint8_t[]> octets_;
  std::size_t taille_lue_ = 0;
};

class LecteurImage {
 public:
  virtual ~LecteurImage() = default;
  // The stored size, before any orientation.
  virtual int largeur() const = 0;
  virtual int hauteur() const = 0;
  // The EXIF orientation (1 to 8) that the resizer must still apply.
  virtual int orientation() const = 0;
  // The embedded colour profile, and whether CMYK samples are stored inverted (0 means full
  // ink), as Adobe's programs write them.
  virtual const ProfilIcc& profil() const = 0;
  virtual bool cmjn_inverse() const = 0;
  // The decode scale, in eighths (1 to 8), for making a picture of `cible_l` x `cible_h`.
  virtual int echelle(int cible_l, int cible_h) const = 0;
  virtual galerion::Result<Decodee> decoder(int huitiemes) const = 0;
};

// The reader for the file's content (JPEG, HEIF, AVIF, PNG, WebP or GIF), or a French
// message naming the file. `fichier` must outlive the reader, which decodes from its bytes.
// Transparent parts are laid on `fond`.
galerion::Result<std::unique_ptr<LecteurImage>> lire_source(
    const FichierSource& fichier, galerion::CouleurFond fond = galerion::k_fond_blanc);

}  // namespace cresizer
