// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the resizer's tests: starting the built program, making source photos, decoding
// outputs, comparing pictures. The scratch folder and the running of the reference tools and
// of ffmpeg come from the helpers every area shares (tests/aides).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/aides/clips_video.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/aides/execution.h"

namespace cresizer_test {

namespace fs = std::filesystem;

struct Pixels {
  int largeur = 0;
  int hauteur = 0;
  int canaux = 3;  // 1 (gray), 3 (RGB) or 4 (CMYK)
  std::vector<std::uint8_t> v;
};

using galerion::test::DossierTemporaire;
using galerion::test::executer;
using galerion::test::Execution;
using galerion::test::ffmpeg;
using galerion::test::sortie_programme;

// Runs the built cresizer.
Execution cresizer(const std::vector<std::string>& arguments);

// A file's inode and modification time: an output left in place keeps both.
struct Identite {
  ino_t inode = 0;
  timespec modif{};
  bool operator==(const Identite& o) const {
    return inode == o.inode && modif.tv_sec == o.modif.tv_sec && modif.tv_nsec == o.modif.tv_nsec;
  }
};
Identite identite(const fs::path& p);

std::vector<std::uint8_t> lire(const fs::path& p);
void ecrire(const fs::path& p, const std::vector<std::uint8_t>& octets);

// A synthetic scene with what resizing gets wrong: flat areas, smooth gradients, sharp
// edges of every slope, fine stripes. Not symmetric in any direction.
Pixels scene(int largeur, int hauteur);
Pixels en_gris(const Pixels& rgb);

struct OptionsJpeg {
  int sous_echantillonnage = 2;  // TJSAMP_*; 2 = 4:2:0
  int qualite = 95;
  bool progressif = false;
};
// Encodes with TurboJPEG. Gray pixels give a grayscale JPEG; CMYK pixels give a YCCK JPEG
// with an Adobe marker.
std::vector<std::uint8_t> encoder_jpeg(const Pixels& p, const OptionsJpeg& o = {});

// Decodes a JPEG file to RGB (gray files too, unless `gris` asks for one channel).
Pixels decoder_jpeg(const fs::path& p, bool gris = false);
// Size and chroma subsampling (TJSAMP_*) from the header.
struct Entete {
  int largeur = 0;
  int hauteur = 0;
  int sous_echantillonnage = -1;
};
Entete entete_jpeg(const fs::path& p);

// PPM (RGB) or PGM (gray) files, the exchange format with ImageMagick.
void ecrire_pnm(const fs::path& p, const Pixels& px);
Pixels lire_pnm(const fs::path& p);

double psnr(const Pixels& a, const Pixels& b);

// Markers of the header (before the image data), e.g. 0xE0, 0xE1, 0xFE.
std::vector<int> marqueurs(const fs::path& p);

}  // namespace cresizer_test
