#include "tools/cresizer/source_jpeg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>
#include <utility>

#include "exif/orientation.h"
#include "generator/raison_systeme.h"
#include "tools/cresizer/segments_jpeg.h"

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

}  // namespace

std::string raison_jpeg(const std::string& m) {
  auto contient = [&m](const char* s) { return m.find(s) != std::string::npos; };
  if (contient("Not a JPEG file")) return "ce n'est pas un fichier JPEG";
  if (contient("Premature end of JPEG file") || contient("premature end of data segment")) {
    return "fichier JPEG tronqué";
  }
  if (contient("Corrupt JPEG data") || contient("Bogus") || contient("Invalid") ||
      contient("Huffman")) {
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

int choisir_reduction(int largeur, int hauteur, int cible_l, int cible_h) {
  for (int r : {8, 4, 2}) {
    const long l = (largeur + r - 1) / r;
    const long h = (hauteur + r - 1) / r;
    if (l >= 2L * cible_l && h >= 2L * cible_h) return r;
  }
  return 1;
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

SourceJpeg::SourceJpeg(SourceJpeg&& autre) noexcept { *this = std::move(autre); }

SourceJpeg& SourceJpeg::operator=(SourceJpeg&& autre) noexcept {
  if (this != &autre) {
    if (fd_ >= 0) ::close(fd_);
    chemin_ = std::move(autre.chemin_);
    fd_ = std::exchange(autre.fd_, -1);
    etat_ = autre.etat_;
    octets_ = std::move(autre.octets_);
    taille_lue_ = autre.taille_lue_;
    largeur_ = autre.largeur_;
    hauteur_ = autre.hauteur_;
    sous_echantillonnage_ = autre.sous_echantillonnage_;
    espace_ = autre.espace_;
    orientation_ = autre.orientation_;
    adobe_ = autre.adobe_;
  }
  return *this;
}

SourceJpeg::~SourceJpeg() {
  if (fd_ >= 0) ::close(fd_);
}

galerion::Result<SourceJpeg> SourceJpeg::ouvrir(const std::string& chemin) {
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  SourceJpeg s;
  s.chemin_ = chemin;
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
  // Reads of a regular file ignore the flag.
  s.fd_ = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (s.fd_ < 0) return echec(galerion::raison_systeme(errno));
  struct stat st {};
  if (::fstat(s.fd_, &st) != 0) return echec(galerion::raison_systeme(errno));
  if (S_ISDIR(st.st_mode)) return echec(galerion::raison_systeme(EISDIR));
  if (!S_ISREG(st.st_mode)) return echec("ce n'est pas un fichier ordinaire");
  s.etat_ = etat_fichier(st);
  return s;
}

galerion::Status SourceJpeg::lire() {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  if (etat_.taille > k_octets_max) return echec("fichier trop volumineux pour une photo");
  const std::size_t attendu = static_cast<std::size_t>(etat_.taille);
  octets_.reset(new std::uint8_t[std::max<std::size_t>(attendu, 1)]);
  std::size_t lu = 0;
  while (lu < attendu) {
    const ssize_t n = ::pread(fd_, octets_.get() + lu, attendu - lu, static_cast<off_t>(lu));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return echec(galerion::raison_systeme(errno));
    if (n == 0) break;  // shortened while we read: the header check below decides
    lu += static_cast<std::size_t>(n);
  }
  taille_lue_ = lu;
  const std::span<const std::uint8_t> octets(octets_.get(), taille_lue_);
  if (octets.size() < 3 || octets[0] != 0xFF || octets[1] != 0xD8 || octets[2] != 0xFF) {
    return echec("ce n'est pas un fichier JPEG");
  }
  Decodeur d(tjInitDecompress());
  if (!d) return echec("décodeur JPEG indisponible");
  int sous = 0;
  int espace = 0;
  if (tjDecompressHeader3(d.get(), octets.data(), octets.size(), &largeur_, &hauteur_, &sous,
                          &espace) != 0) {
    return echec(raison_jpeg(tjGetErrorStr2(d.get())));
  }
  sous_echantillonnage_ = sous;
  espace_ = espace;
  if (largeur_ < 1 || hauteur_ < 1) return echec("image JPEG vide");
  if (static_cast<std::uint64_t>(largeur_) * static_cast<std::uint64_t>(hauteur_) > k_pixels_max) {
    return echec("image trop grande (" + dimensions(largeur_, hauteur_) + " pixels ; au plus " +
                 std::to_string(k_pixels_max / 1'000'000) + " mégapixels)");
  }
  orientation_ = galerion::OrientationFromJpeg(octets);
  adobe_ = a_marqueur_adobe(octets);
  return galerion::succes();
}

galerion::Result<Image> SourceJpeg::decoder(int reduction) const {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  Decodeur d(tjInitDecompress());
  if (!d) return echec("décodeur JPEG indisponible");
  const tjscalingfactor facteur{1, reduction};
  Image img;
  img.largeur = TJSCALED(largeur_, facteur);
  img.hauteur = TJSCALED(hauteur_, facteur);
  img.etendue_x = static_cast<double>(largeur_) / reduction;
  img.etendue_y = static_cast<double>(hauteur_) / reduction;
  const int drapeaux = TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS;
  int rc = 0;
  if (espace_ == TJCS_YCbCr || espace_ == TJCS_GRAY) {
    // Straight to the planes: no colour conversion or chroma upsampling on the way in, and
    // none on the way out, since the encoder takes planes too.
    img.modele = espace_ == TJCS_GRAY ? Modele::gris : Modele::ycbcr;
    const int n = espace_ == TJCS_GRAY ? 1 : 3;
    unsigned char* plans[3] = {nullptr, nullptr, nullptr};
    for (int c = 0; c < n; ++c) {
      img.plans.emplace_back(tjPlaneWidth(c, img.largeur, sous_echantillonnage_),
                             tjPlaneHeight(c, img.hauteur, sous_echantillonnage_), 1);
      img.facteur_x.push_back(c == 0 ? 1 : tjMCUWidth[sous_echantillonnage_] / 8);
      img.facteur_y.push_back(c == 0 ? 1 : tjMCUHeight[sous_echantillonnage_] / 8);
    }
    for (int c = 0; c < n; ++c) plans[c] = img.plans[static_cast<std::size_t>(c)].octets.data();
    rc = tjDecompressToYUVPlanes(d.get(), octets_.get(), taille_lue_, plans, img.largeur, nullptr,
                                 img.hauteur, drapeaux);
  } else if (espace_ == TJCS_RGB) {
    img.modele = Modele::rgb;
    img.plans.emplace_back(img.largeur, img.hauteur, 3);
    img.facteur_x = {1};
    img.facteur_y = {1};
    rc = tjDecompress2(d.get(), octets_.get(), taille_lue_, img.plans[0].octets.data(), img.largeur,
                       0, img.hauteur, TJPF_RGB, drapeaux);
  } else {  // CMYK or YCCK: the library gives CMYK either way
    Plan cmjn(img.largeur, img.hauteur, 4);
    rc = tjDecompress2(d.get(), octets_.get(), taille_lue_, cmjn.octets.data(), img.largeur, 0,
                       img.hauteur, TJPF_CMYK, drapeaux);
    img.modele = Modele::rgb;
    img.plans.push_back(cmjn_vers_rgb(cmjn, adobe_));
    img.facteur_x = {1};
    img.facteur_y = {1};
  }
  if (rc != 0) {
    const std::string message = tjGetErrorStr2(d.get());
    if (tjGetErrorCode(d.get()) != TJERR_WARNING || !avertissement_benin(message)) {
      return echec(raison_jpeg(message));
    }
  }
  return img;
}

}  // namespace cresizer
