#include "tools/cresizer/encodage_jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace cresizer {
namespace {

struct FermerTurbo {
  void operator()(void* h) const { tjDestroy(h); }
};

// TurboJPEG reads each plane at its padded size (the luma of 4:2:0 at an even width and
// height): a plane smaller than that gets its last column and row repeated.
Plan au_format_turbo(const Plan& p, int largeur, int hauteur) {
  Plan grand(largeur, hauteur, 1);
  for (int y = 0; y < hauteur; ++y) {
    const std::uint8_t* s = p.ligne(std::min(y, p.hauteur - 1));
    std::uint8_t* d = grand.ligne(y);
    std::copy(s, s + p.largeur, d);
    std::fill(d + p.largeur, d + largeur, s[p.largeur - 1]);
  }
  return grand;
}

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
    const int sous = img.modele == Modele::gris ? TJSAMP_GRAY : TJSAMP_420;
    const unsigned char* plans[3] = {nullptr, nullptr, nullptr};
    std::vector<Plan> agrandis(img.plans.size());
    for (std::size_t c = 0; c < img.plans.size() && c < 3; ++c) {
      const int id = static_cast<int>(c);
      const int l = tjPlaneWidth(id, img.largeur, sous);
      const int h = tjPlaneHeight(id, img.hauteur, sous);
      const Plan& p = img.plans[c];
      if (p.largeur == l && p.hauteur == h) {
        plans[c] = p.octets.data();
      } else {
        agrandis[c] = au_format_turbo(p, l, h);
        plans[c] = agrandis[c].octets.data();
      }
    }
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
