// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/source_jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <span>

#include "exif/orientation.h"
#include "exif/segments_jpeg.h"

namespace cresizer {
namespace {

struct FermerTurbo {
  void operator()(void* h) const { tjDestroy(h); }
};
using Decodeur = std::unique_ptr<void, FermerTurbo>;

// Damaged pictures are refused rather than published with grey or smeared parts. The one
// warning let through is stray bytes between two segments, which some cameras write and
// which leaves the picture whole.
bool avertissement_benin(const std::string& message) {
  return message.find("extraneous bytes") != std::string::npos;
}

std::string dimensions(int l, int h) { return std::to_string(l) + " × " + std::to_string(h); }

// Whether the file has an Adobe APP14 segment: CMYK written by Adobe's programs (and
// everything that imitates them) stores inverted ink values.
bool a_marqueur_adobe(std::span<const std::uint8_t> jpeg) {
  const auto segments = galerion::segments_entete(jpeg);
  return std::any_of(segments.begin(), segments.end(), [&](const galerion::SegmentJpeg& s) {
    static constexpr std::uint8_t k_adobe[] = {'A', 'd', 'o', 'b', 'e'};
    const auto contenu = galerion::donnees_segment(jpeg, s);
    return s.marqueur == 0xEE && contenu.size() >= 12 &&
           std::equal(std::begin(k_adobe), std::end(k_adobe), contenu.begin());
  });
}

// Whether the file stops before its end-of-image marker (trailing zero bytes, which some
// writers pad with, aside).
bool sans_fin(std::span<const std::uint8_t> jpeg) {
  std::size_t n = jpeg.size();
  while (n > 0 && jpeg[n - 1] == 0) --n;
  return n < 4 || jpeg[n - 2] != 0xFF || jpeg[n - 1] != 0xD9;
}

// A file cut short makes libjpeg stumble on whatever it finds where the data stops: no image
// yet, a marker it does not know. Said as what it is, when the end marker is missing.
std::string raison_fichier(const std::string& message, std::span<const std::uint8_t> jpeg) {
  std::string r = raison_jpeg(message);
  if (sans_fin(jpeg) &&
      (r == "image JPEG vide" || r == "fichier JPEG endommagé" ||
       r == "variante de JPEG non prise en charge" || r == "fichier JPEG illisible ou endommagé")) {
    r = "fichier JPEG tronqué";
  }
  return r;
}

}  // namespace

std::string raison_jpeg(const std::string& m) {
  auto contient = [&m](const char* s) { return m.find(s) != std::string::npos; };
  if (contient("Not a JPEG file")) return "ce n'est pas un fichier JPEG";
  if (contient("Premature end of JPEG file") || contient("premature end of data segment")) {
    return "fichier JPEG tronqué";
  }
  if (contient("Corrupt JPEG data") || contient("Bogus") || contient("Invalid") ||
      contient("Huffman") || contient("Unsupported marker")) {
    return "fichier JPEG endommagé";
  }
  if (contient("Unsupported") || contient("subsampling")) {
    return "variante de JPEG non prise en charge";
  }
  if (contient("Maximum supported image dimension")) return "image trop grande";
  if (contient("scans")) return "trop de passes progressives (fichier suspect)";
  if (contient("Empty JPEG image")) return "image JPEG vide";
  return "fichier JPEG illisible ou endommagé";
}

int choisir_echelle(int largeur, int hauteur, int cible_l, int cible_h) {
  auto reduite = [](int cote, int m) { return (static_cast<long>(cote) * m + 7) / 8; };
  int m = 1;
  while (m < 8 && (static_cast<long>(largeur) * m < 8L * k_marge_decodage * cible_l ||
                   static_cast<long>(hauteur) * m < 8L * k_marge_decodage * cible_h)) {
    ++m;
  }
  // TurboJPEG takes the largest scale that gives the decoded size asked for: on a small
  // picture several do, and the extent must be that of the one used.
  while (m < 8 && reduite(largeur, m + 1) == reduite(largeur, m) &&
         reduite(hauteur, m + 1) == reduite(hauteur, m)) {
    ++m;
  }
  return m;
}

Plan cmjn_vers_rgb(const Plan& cmjn, bool adobe) {
  Plan rgb(cmjn.largeur, cmjn.hauteur, 3);
  const std::size_t n = static_cast<std::size_t>(cmjn.largeur) * cmjn.hauteur;
  const std::uint8_t* s = cmjn.octets.data();
  std::uint8_t* d = rgb.octets.data();
  for (std::size_t i = 0; i < n; ++i, s += 4, d += 3) {
    // Amount of paper left visible: 255 minus the ink, or the stored value itself when
    // the file stores it inverted.
    const unsigned k = adobe ? s[3] : 255u - s[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned v = adobe ? s[c] : 255u - s[c];
      d[c] = static_cast<std::uint8_t>((v * k + 127) / 255);
    }
  }
  return rgb;
}

int SourceJpeg::echelle(int cible_l, int cible_h) const {
  return choisir_echelle(largeur_, hauteur_, cible_l, cible_h);
}

galerion::Result<SourceJpeg> SourceJpeg::analyser(const std::string& chemin,
                                                  std::span<const std::uint8_t> octets) {
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  SourceJpeg s;
  s.chemin_ = chemin;
  s.octets_ = octets;
  if (octets.size() < 3 || octets[0] != 0xFF || octets[1] != 0xD8 || octets[2] != 0xFF) {
    return echec("ce n'est pas un fichier JPEG");
  }
  Decodeur d(tjInitDecompress());
  if (!d) return echec("décodeur JPEG indisponible");
  int sous = 0;
  int espace = 0;
  if (tjDecompressHeader3(d.get(), octets.data(), octets.size(), &s.largeur_, &s.hauteur_, &sous,
                          &espace) != 0) {
    return echec(raison_fichier(tjGetErrorStr2(d.get()), octets));
  }
  s.espace_ = espace;
  if (s.largeur_ < 1 || s.hauteur_ < 1) return echec(raison_fichier("Empty JPEG image", octets));
  if (static_cast<std::uint64_t>(s.largeur_) * static_cast<std::uint64_t>(s.hauteur_) >
      k_pixels_max) {
    return echec("image trop grande (" + dimensions(s.largeur_, s.hauteur_) + " pixels ; au plus " +
                 std::to_string(k_pixels_max / 1'000'000) + " mégapixels)");
  }
  s.orientation_ = galerion::OrientationFromJpeg(octets);
  s.adobe_ = a_marqueur_adobe(octets);
  s.profil_ = profil_icc(octets);
  return s;
}

galerion::Result<Decodee> SourceJpeg::decoder(int huitiemes) const {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  Decodee img;
  Decodeur d(tjInitDecompress());
  if (!d) return echec("décodeur JPEG indisponible");
  const tjscalingfactor facteur{huitiemes, 8};
  const int l = TJSCALED(largeur_, facteur);
  const int h = TJSCALED(hauteur_, facteur);
  img.etendue_x = static_cast<double>(largeur_) * huitiemes / 8;
  img.etendue_y = static_cast<double>(hauteur_) * huitiemes / 8;
  // TurboJPEG upsamples the chroma and converts YCbCr to RGB with SIMD code: the picture
  // is wanted in RGB anyway, to be resampled in linear light.
  const int format = espace_ == TJCS_GRAY                             ? TJPF_GRAY
                     : (espace_ == TJCS_CMYK || espace_ == TJCS_YCCK) ? TJPF_CMYK
                                                                      : TJPF_RGB;
  img.pixels = Plan(l, h, tjPixelSize[format]);
  const int drapeaux = TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS;
  if (tjDecompress2(d.get(), octets_.data(), octets_.size(), img.pixels.octets.data(), l, 0, h,
                    format, drapeaux) != 0) {
    const std::string message = tjGetErrorStr2(d.get());
    if (tjGetErrorCode(d.get()) != TJERR_WARNING || !avertissement_benin(message)) {
      return echec(raison_fichier(message, octets_));
    }
  }
  return img;
}

}  // namespace cresizer
