// SPDX-License-Identifier: GPL-3.0-or-later
// The resizer's pictures in memory. A decoded photo and an output are planes of 8-bit
// samples (grey, RGB or CMYK, interleaved). Between the two the picture is resampled in
// linear light: samples proportional to the light, where a mean of samples is the mean of
// the light (in the gamma-encoded values, fine bright detail would average too dark).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace cresizer {

// Memory for `octets` bytes, freed by std::free; throws std::bad_alloc when there is none.
void* allouer_image(std::size_t octets);

// The allocator of the large buffers: their samples are written before they are read, so
// they are left uninitialised, and from 2 MB on they sit on huge pages, so that the kernel
// maps them in a few faults instead of one per 4 KB page.
template <typename T>
struct AllocateurImage {
  using value_type = T;
  AllocateurImage() = default;
  template <typename U>
  AllocateurImage(const AllocateurImage<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(allouer_image(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <typename U>
  bool operator==(const AllocateurImage<U>&) const noexcept {
    return true;
  }
};

struct Plan {
  int largeur = 0;
  int hauteur = 0;
  int canaux = 1;
  // rows of largeur * canaux samples, no padding
  std::vector<std::uint8_t, AllocateurImage<std::uint8_t>> octets;

  Plan() = default;
  Plan(int l, int h, int c)
      : largeur(l),
        hauteur(h),
        canaux(c),
        octets(static_cast<std::size_t>(l) * static_cast<std::size_t>(h) *
               static_cast<std::size_t>(c)) {}

  std::size_t pas() const {
    return static_cast<std::size_t>(largeur) * static_cast<std::size_t>(canaux);
  }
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
  std::vector<std::int16_t, AllocateurImage<std::int16_t>> echantillons;

  ImageLineaire() = default;
  ImageLineaire(int l, int h, int c)
      : largeur(l),
        hauteur(h),
        canaux(c),
        etendue_x(l),
        etendue_y(h),
        echantillons(static_cast<std::size_t>(l) * static_cast<std::size_t>(h) *
                     static_cast<std::size_t>(c)) {}

  std::size_t pas() const {
    return static_cast<std::size_t>(largeur) * static_cast<std::size_t>(canaux);
  }
  std::int16_t* ligne(int y, int canal = 0) {
    return echantillons.data() + static_cast<std::size_t>(y) * pas() +
           static_cast<std::size_t>(canal) * static_cast<std::size_t>(largeur);
  }
  const std::int16_t* ligne(int y, int canal = 0) const {
    return echantillons.data() + static_cast<std::size_t>(y) * pas() +
           static_cast<std::size_t>(canal) * static_cast<std::size_t>(largeur);
  }
};

// Rows of a picture in linear light, made as the resampler asks for them (each once, going
// down), so that a decoded photo is never held whole in linear light.
class SourceLumiere {
 public:
  virtual ~SourceLumiere() = default;
  virtual int largeur() const = 0;
  virtual int hauteur() const = 0;
  virtual int canaux() const = 0;
  // Row y in the layout of ImageLineaire (every channel, one after the other).
  virtual void remplir(int y, std::int16_t* ligne) const = 0;
};

// An ImageLineaire read as a source.
class SourceImage : public SourceLumiere {
 public:
  explicit SourceImage(const ImageLineaire& image) : image_(image) {}
  int largeur() const override { return image_.largeur; }
  int hauteur() const override { return image_.hauteur; }
  int canaux() const override { return image_.canaux; }
  void remplir(int y, std::int16_t* ligne) const override {
    const std::int16_t* s = image_.ligne(y);
    std::copy(s, s + image_.pas(), ligne);
  }

 private:
  const ImageLineaire& image_;
};

}  // namespace cresizer
