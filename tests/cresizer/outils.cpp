// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cresizer/outils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace cresizer_test {

// The inode tells a file renamed into place from one left untouched, and the modification time
// tells a rewrite. A failed stat records a test failure and returns the zeroed struct's values.
Identite identite(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return {st.st_ino, st.st_mtim};
}

// The program's path comes first, then the arguments as given.
Execution cresizer(const std::vector<std::string>& arguments) {
  std::vector<std::string> tout = {CRESIZER_PATH};
  tout.insert(tout.end(), arguments.begin(), arguments.end());
  return executer(tout);
}

// Whole file as bytes; a missing file gives an empty vector.
std::vector<std::uint8_t> lire(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void ecrire(const fs::path& p, const std::vector<std::uint8_t>& octets) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(octets.data()),
          static_cast<std::streamsize>(octets.size()));
}

namespace {

// Clamps to 0..255, then rounds to nearest with halves away from zero: 127.5 gives 128, 300 gives
// 255, -4 gives 0.
std::uint8_t octet(double v) {
  return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

// Lets unique_ptr destroy the TurboJPEG handle, also when encoder_jpeg throws.
struct FermerTurbo {
  void operator()(void* h) const { tjDestroy(h); }
};

}  // namespace

// A synthetic picture with smooth gradients, slanted hard edges, a disc and fine stripes. u and v
// sample pixel centres, so the scene is the same at any size.
Pixels scene(int largeur, int hauteur) {
  Pixels p{largeur, hauteur, 3, {}};
  p.v.resize(static_cast<std::size_t>(largeur) * hauteur * 3);
  for (int y = 0; y < hauteur; ++y) {
    for (int x = 0; x < largeur; ++x) {
      const double u = (x + 0.5) / largeur;
      const double v = (y + 0.5) / hauteur;
      // Sky above the horizon, sea below, a gradient in each.
      double r = 90 + 120 * v, g = 140 + 80 * v, b = 235 - 30 * v;
      if (v > 0.62) {
        r = 20 + 40 * u;
        g = 70 + 60 * (1 - v);
        b = 120 + 50 * std::sin(40 * v + 3 * u);
      }
      // A red sail with slanted sharp edges, off to the left.
      if (v > 0.3 && v < 0.6 && u > 0.15 + 0.3 * (0.6 - v) && u < 0.32) {
        r = 220, g = 40, b = 30;
      }
      // A yellow sun.
      const double du = (u - 0.72) * largeur, dv = (v - 0.25) * hauteur;
      // Disc whose area is about 3% of the picture: at 1200x800 the radius is sqrt(9600), about 98
      // pixels.
      if (du * du + dv * dv < 0.01 * largeur * hauteur) r = 250, g = 220, b = 60;
      // Fine stripes along the bottom right (a few pixels wide at full size).
      if (u > 0.6 && v > 0.75) {
        const double s = std::sin(x * 0.9) * 60;
        r += s, g += s, b += s;
      }
      const std::size_t i = (static_cast<std::size_t>(y) * largeur + x) * 3;
      p.v[i] = octet(r), p.v[i + 1] = octet(g), p.v[i + 2] = octet(b);
    }
  }
  return p;
}

// BT.601 luma weights applied to the gamma-encoded bytes.
Pixels en_gris(const Pixels& rgb) {
  Pixels g{rgb.largeur, rgb.hauteur, 1, {}};
  g.v.resize(static_cast<std::size_t>(rgb.largeur) * rgb.hauteur);
  for (std::size_t i = 0; i < g.v.size(); ++i) {
    g.v[i] = octet(0.299 * rgb.v[3 * i] + 0.587 * rgb.v[3 * i + 1] + 0.114 * rgb.v[3 * i + 2]);
  }
  return g;
}

std::vector<std::uint8_t> encoder_jpeg(const Pixels& p, const OptionsJpeg& o) {
  std::unique_ptr<void, FermerTurbo> e(tjInitCompress());
  // The channel count chooses the pixel format, and a one-channel picture is always encoded as
  // grey, whatever the options ask.
  const int format = p.canaux == 1 ? TJPF_GRAY : p.canaux == 4 ? TJPF_CMYK : TJPF_RGB;
  const int sous = p.canaux == 1 ? TJSAMP_GRAY : o.sous_echantillonnage;
  unsigned char* tampon = nullptr;
  unsigned long taille = 0;
  const int flags = TJFLAG_ACCURATEDCT | (o.progressif ? TJFLAG_PROGRESSIVE : 0);
  // Pitch 0 means rows are packed with no padding.
  if (tjCompress2(e.get(), p.v.data(), p.largeur, 0, p.hauteur, format, &tampon, &taille, sous,
                  o.qualite, flags) != 0) {
    throw std::runtime_error(tjGetErrorStr2(e.get()));
  }
  // The TurboJPEG buffer is copied out and then freed with tjFree, which owns its allocation.
  std::vector<std::uint8_t> octets(tampon, tampon + taille);
  tjFree(tampon);
  return octets;
}

// An unreadable header returns {}; decoder_jpeg treats a zero width as that failure.
Entete entete_jpeg(const fs::path& p) {
  const auto octets = lire(p);
  std::unique_ptr<void, FermerTurbo> d(tjInitDecompress());
  Entete e;
  int espace = 0;
  if (tjDecompressHeader3(d.get(), octets.data(), octets.size(), &e.largeur, &e.hauteur,
                          &e.sous_echantillonnage, &espace) != 0) {
    return {};
  }
  return e;
}

Pixels decoder_jpeg(const fs::path& p, bool gris) {
  const auto octets = lire(p);
  const Entete e = entete_jpeg(p);
  if (e.largeur == 0) return {};
  std::unique_ptr<void, FermerTurbo> d(tjInitDecompress());
  // The channel count follows gris, not the file: TurboJPEG converts a colour JPEG to grey or a
  // grey one to RGB.
  Pixels px{e.largeur, e.hauteur, gris ? 1 : 3, {}};
  px.v.resize(static_cast<std::size_t>(px.largeur) * px.hauteur * px.canaux);
  if (tjDecompress2(d.get(), octets.data(), octets.size(), px.v.data(), px.largeur, 0, px.hauteur,
                    gris ? TJPF_GRAY : TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
    return {};
  }
  return px;
}

void ecrire_pnm(const fs::path& p, const Pixels& px) {
  std::ofstream f(p, std::ios::binary);
  // Binary PNM with a maxval of 255: P5 for one channel, P6 otherwise.
  f << (px.canaux == 1 ? "P5" : "P6") << "\n" << px.largeur << " " << px.hauteur << "\n255\n";
  f.write(reinterpret_cast<const char*>(px.v.data()), static_cast<std::streamsize>(px.v.size()));
}

Pixels lire_pnm(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::string magie;
  Pixels px;
  int max = 0;
  f >> magie >> px.largeur >> px.hauteur >> max;
  // Skips the single whitespace byte after maxval so that the raw samples start at the right byte.
  f.get();
  px.canaux = magie == "P5" ? 1 : 3;
  px.v.resize(static_cast<std::size_t>(px.largeur) * px.hauteur * px.canaux);
  f.read(reinterpret_cast<char*>(px.v.data()), static_cast<std::streamsize>(px.v.size()));
  // Any other magic string gives empty Pixels, which psnr scores 0.
  if (magie != "P5" && magie != "P6") return {};
  return px;
}

double psnr(const Pixels& a, const Pixels& b) {
  // A size or channel mismatch, or an empty picture, scores 0 so that every EXPECT_GT on it fails.
  if (a.largeur != b.largeur || a.hauteur != b.hauteur || a.canaux != b.canaux || a.v.empty()) {
    return 0;
  }
  double somme = 0;
  for (std::size_t i = 0; i < a.v.size(); ++i) {
    const double d = static_cast<double>(a.v[i]) - b.v[i];
    somme += d * d;
  }
  // Identical pictures score 99 instead of an infinite value.
  if (somme == 0) return 99;
  // A mean squared error of 26 gives 10·log10(65025/26), about 34 dB.
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.v.size()) / somme);
}

std::vector<int> marqueurs(const fs::path& p) {
  const auto o = lire(p);
  std::vector<int> m;
  // Starts after the 2-byte SOI marker.
  std::size_t pos = 2;
  // Stops at SOS (0xDA), because entropy-coded data follows it, at a byte that is not 0xFF, or
  // when fewer than four bytes remain.
  while (pos + 4 <= o.size() && o[pos] == 0xFF && o[pos + 1] != 0xDA) {
    m.push_back(o[pos + 1]);
    // The length field counts its own two bytes but not the marker: an APP0 of length 16 moves pos
    // by 18.
    pos += 2 + ((std::size_t{o[pos + 2]} << 8) | o[pos + 3]);
  }
  return m;
}

}  // namespace cresizer_test
