// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/encodage_jpeg.h"

#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace cresizer {
namespace {

struct FermerTurbo {
  void operator()(void* h) const { tjDestroy(h); }
};

}  // namespace

void activer_huffman_optimise() {
  // The TurboJPEG 2.x API has no flag for it, only this variable, read at each encoding.
  // It costs one more pass over small outputs and saves several per cent of their size.
  ::setenv("TJ_OPTIMIZE", "1", 1);
}

galerion::Result<std::vector<std::uint8_t>> encoder(const Plan& img) {
  std::unique_ptr<void, FermerTurbo> e(tjInitCompress());
  if (!e) return galerion::echec("encodeur JPEG indisponible");
  unsigned char* tampon = nullptr;
  unsigned long taille = 0;
  const bool gris = img.canaux == 1;
  const int rc = tjCompress2(e.get(), img.octets.data(), img.largeur, 0, img.hauteur,
                             gris ? TJPF_GRAY : TJPF_RGB, &tampon, &taille,
                             gris ? TJSAMP_GRAY : TJSAMP_420, k_qualite, TJFLAG_ACCURATEDCT);
  if (rc != 0) {
    tjFree(tampon);
    return galerion::echec(std::string("encodage JPEG impossible (") + tjGetErrorStr2(e.get()) +
                           ")");
  }
  std::vector<std::uint8_t> octets(tampon, tampon + taille);
  tjFree(tampon);
  return octets;
}

}  // namespace cresizer
