#include "tools/cresizer/encodage_jpeg.h"

#include <turbojpeg.h>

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

galerion::Result<std::vector<std::uint8_t>> encoder(const Image& img) {
  std::unique_ptr<void, FermerTurbo> e(tjInitCompress());
  if (!e) return galerion::echec("encodeur JPEG indisponible");
  unsigned char* tampon = nullptr;
  unsigned long taille = 0;
  const int drapeaux = TJFLAG_ACCURATEDCT;
  int rc;
  if (img.modele == Modele::rgb) {
    rc = tjCompress2(e.get(), img.plans[0].octets.data(), img.largeur, 0, img.hauteur, TJPF_RGB,
                     &tampon, &taille, TJSAMP_420, k_qualite, drapeaux);
  } else {
    const unsigned char* plans[3] = {nullptr, nullptr, nullptr};
    for (std::size_t c = 0; c < img.plans.size() && c < 3; ++c) {
      plans[c] = img.plans[c].octets.data();
    }
    const int sous = img.modele == Modele::gris ? TJSAMP_GRAY : TJSAMP_420;
    rc = tjCompressFromYUVPlanes(e.get(), plans, img.largeur, nullptr, img.hauteur, sous, &tampon,
                                 &taille, k_qualite, drapeaux);
  }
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
