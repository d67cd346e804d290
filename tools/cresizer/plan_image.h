// The resizer's pictures in memory. A decoded photo and an output are planes of 8-bit
// samples (grey, RGB or CMYK, interleaved). Between the two the picture is resampled in
// linear light: samples proportional to the light, where a mean of samples is the mean of
// the light (in the gamma-encoded values, fine bright detail would average too dark).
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

// Light in 14 bits: 0 is black, k_lumiere_max the white of sRGB. The darkest step of 8-bit
// sRGB is still 5 units, and the filter's overshoot stays within 16 signed bits.
inline constexpr int k_bits_lumiere = 14;
inline constexpr int k_lumiere_max = (1 << k_bits_lumiere) - 1;

// A picture in linear light, grey (1 channel) or R, G, B (3). Each row holds its channels
// one after the other, so that a channel's samples are contiguous for the filter and a
// whole row of every channel is one span.
struct ImageLineaire {
  int largeur = 0;
  int hauteur = 0;
  int canaux = 1;
  // The picture's true extent in these samples: a decode at a reduced scale of a width that
  // does not divide has a last column that stands for only part of a pixel.
  double etendue_x = 0;
  double etendue_y = 0;
  std::vector<std::int16_t> echantillons;

  ImageLineaire() = default;
  ImageLineaire(int l, int h, int c)
      : largeur(l),
        hauteur(h),
        canaux(c),
        etendue_x(l),
        etendue_y(h),
        echantillons(static_cast<std::size_t>(l) * static_cast<std::size_t>(h) *
                     static_cast<std::size_t>(c)) {}

  std::size_t pas() const { return static_cast<std::size_t>(largeur) * canaux; }
  std::int16_t* ligne(int y, int canal = 0) {
    return echantillons.data() + static_cast<std::size_t>(y) * pas() +
           static_cast<std::size_t>(canal) * static_cast<std::size_t>(largeur);
  }
  const std::int16_t* ligne(int y, int canal = 0) const {
    return echantillons.data() + static_cast<std::size_t>(y) * pas() +
           static_cast<std::size_t>(canal) * static_cast<std::size_t>(largeur);
  }
};

}  // namespace cresizer
