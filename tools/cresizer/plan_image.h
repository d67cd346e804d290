// The resizer's pictures in memory: one plane of 8-bit samples (one channel, or several
// interleaved), and an image made of such planes. A YCbCr image keeps its three planes at
// their own sizes, so the chroma is resized at its own resolution and never converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cresizer {

struct Plan {
  int largeur = 0;
  int hauteur = 0;
  int canaux = 1;
  std::vector<std::uint8_t> octets;  // rows of largeur * canaux samples, no padding

  Plan() = default;
  Plan(int l, int h, int c)
      : largeur(l),
        hauteur(h),
        canaux(c),
        octets(static_cast<std::size_t>(l) * static_cast<std::size_t>(h) *
               static_cast<std::size_t>(c)) {}

  std::size_t pas() const { return static_cast<std::size_t>(largeur) * canaux; }
  std::uint8_t* ligne(int y) { return octets.data() + static_cast<std::size_t>(y) * pas(); }
  const std::uint8_t* ligne(int y) const {
    return octets.data() + static_cast<std::size_t>(y) * pas();
  }
};

enum class Modele {
  ycbcr,  // planes Y, Cb, Cr (the chroma planes possibly subsampled)
  gris,   // one plane
  rgb,    // one plane of interleaved R, G, B
};

struct Image {
  Modele modele = Modele::ycbcr;
  int largeur = 0;  // of the picture, in luma samples
  int hauteur = 0;
  // The picture's true extent in these samples: a decode at 1/8 of a width that is not a
  // multiple of 8 has a last column that stands for only part of a pixel.
  double etendue_x = 0;
  double etendue_y = 0;
  std::vector<Plan> plans;
  // How many luma samples each sample of plan i covers, across and down.
  std::vector<int> facteur_x;
  std::vector<int> facteur_y;
};

}  // namespace cresizer
