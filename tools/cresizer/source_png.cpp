// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/source_png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "tools/cresizer/espace_nclx.h"
#include "tools/cresizer/fond_transparence.h"

namespace cresizer {
namespace {

// Checked by cicp_png and by analyser() before libpng sees any bytes, so a file that is not PNG
// gets its own message.
constexpr std::uint8_t k_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian, the byte order of PNG chunk lengths.
std::uint32_t lire_u32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::string dimensions(int l, int h) { return std::to_string(l) + " × " + std::to_string(h); }

// libpng reports by longjmp: everything that needs destroying lives in the caller's frame.
struct Lecture {
  // The whole file; `position` is the next byte lire_octets hands to libpng.
  std::span<const std::uint8_t> octets;
  std::size_t position = 0;
  // Zero-initialised, and strncpy copies at most 159 characters, so the last byte always stays a
  // terminator.
  char message[160] = {};
};

// Stores libpng's message, then jumps back to the setjmp in sous_png; this function never returns
// normally.
void erreur_png(png_structp png, png_const_charp message) {
  auto* l = static_cast<Lecture*>(png_get_error_ptr(png));
  std::strncpy(l->message, message, sizeof l->message - 1);
  png_longjmp(png, 1);
}

// Warnings are ignored: only an error stops the reading.
void avertissement_png(png_structp, png_const_charp) {}

// Written as n > size − position, so nothing wraps: position never passes the size. A read past
// the end raises "tronque", which raison_png recognises.
void lire_octets(png_structp png, png_bytep dest, png_size_t n) {
  auto* l = static_cast<Lecture*>(png_get_io_ptr(png));
  if (n > l->octets.size() - l->position) png_error(png, "tronque");
  std::memcpy(dest, l->octets.data() + l->position, n);
  l->position += n;
}

// "tronque" is matched exactly because it is this file's own message; libpng's messages are
// matched by substring.
std::string raison_png(const char* message) {
  const std::string m = message;
  if (m == "tronque") return "fichier PNG tronqué";
  if (m.find("memory") != std::string::npos) return "mémoire insuffisante pour décoder la photo";
  if (m.find("Not a PNG") != std::string::npos) return "ce n'est pas un fichier PNG";
  return "fichier PNG endommagé";
}

// Declared in the caller's frame, so both structures are destroyed when that frame ends, including
// after a jump.
struct Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Png() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Runs `faire` where libpng may jump back on an error; false when it did. Apart, so that no
// object with a destructor lives in the frame that setjmp returns to twice.
template <typename F>
[[gnu::noinline]] bool sous_png(png_structp png, F& faire) {
  // setjmp returns non-zero only when erreur_png has jumped back.
  if (setjmp(png_jmpbuf(png))) return false;
  faire();
  return true;
}

}  // namespace

// Walks the chunks after the signature. Each chunk is a 4-byte length, a 4-byte type, the data and
// a 4-byte CRC, hence 12 + length: an IHDR of length 13 at p = 8 moves p to 33. The scan stops at
// the first IDAT or IEND. Only a cICP of exactly 4 bytes is taken, and its first two bytes give
// primaries and transfer.
std::optional<CicpPng> cicp_png(std::span<const std::uint8_t> octets) {
  if (octets.size() < 8 || std::memcmp(octets.data(), k_signature, 8) != 0) return std::nullopt;
  std::size_t p = 8;
  // Room is needed for a whole chunk header plus CRC before the length can be read.
  while (octets.size() - p >= 12) {
    const std::uint32_t longueur = lire_u32(octets.data() + p);
    const std::uint8_t* type = octets.data() + p + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
    // A declared length beyond the file ends the scan instead of reading out of bounds.
    if (longueur > octets.size() - p - 12) break;
    if (std::memcmp(type, "cICP", 4) == 0 && longueur == 4) {
      const std::uint8_t* d = octets.data() + p + 8;
      return CicpPng{d[0], d[1]};
    }
    p += 12 + std::size_t{longueur};
  }
  return std::nullopt;
}

galerion::Result<SourcePng> SourcePng::analyser(const std::string& chemin,
                                                std::span<const std::uint8_t> octets,
                                                galerion::CouleurFond fond) {
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  if (octets.size() < 8 || std::memcmp(octets.data(), k_signature, 8) != 0) {
    return echec("ce n'est pas un fichier PNG");
  }
  SourcePng s;
  s.chemin_ = chemin;
  s.octets_ = octets;
  s.fond_ = fond;
  Lecture lecture;
  lecture.octets = octets;
  Png p;
  // libpng's profile buffer belongs to p.info, which is freed with Png, so the bytes are copied
  // out.
  std::vector<std::uint8_t> icc;
  png_uint_32 l = 0, h = 0;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &lecture, erreur_png, avertissement_png);
  if (p.png) p.info = png_create_info_struct(p.png);
  if (!p.png || !p.info) return echec("mémoire insuffisante pour décoder la photo");
  auto entete = [&] {
    png_set_read_fn(p.png, &lecture, lire_octets);
    png_read_info(p.png, p.info);
    l = png_get_image_width(p.png, p.info);
    h = png_get_image_height(p.png, p.info);
    png_charp nom = nullptr;
    int compression = 0;
    png_bytep donnees = nullptr;
    png_uint_32 taille = 0;
    if (png_get_iCCP(p.png, p.info, &nom, &compression, &donnees, &taille) != 0 && taille > 0) {
      icc.assign(donnees, donnees + taille);
    }
  };
  // After a jump, lecture.message holds the text that erreur_png stored.
  if (!sous_png(p.png, entete)) return echec(raison_png(lecture.message));
  if (l < 1 || h < 1) return echec("image PNG vide");
  // For example, 20000 × 10000 = 200,000,000 pixels, above the limit of 120,000,000, so the image
  // is refused.
  if (std::uint64_t{l} * h > k_pixels_max) {
    return echec("image trop grande (" + dimensions(static_cast<int>(l), static_cast<int>(h)) +
                 " pixels ; au plus " + std::to_string(k_pixels_max / 1'000'000) + " mégapixels)");
  }
  s.largeur_ = static_cast<int>(l);
  s.hauteur_ = static_cast<int>(h);
  // When both are present, a cICP chunk wins over an iCCP profile.
  if (const auto cicp = cicp_png(octets)) {
    s.profil_ = profil_nclx(cicp->primaires, cicp->transfert);
  } else if (!icc.empty()) {
    s.profil_.etat = ProfilIcc::Etat::present;
    s.profil_.octets = std::move(icc);
  }
  return s;
}

// Starts again from the first byte with fresh libpng state; nothing is kept from analyser() except
// the size.
galerion::Result<Decodee> SourcePng::decoder(int /*huitiemes*/) const {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  Lecture lecture;
  lecture.octets = octets_;
  Png p;
  Plan plan;
  std::vector<png_bytep> lignes;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &lecture, erreur_png, avertissement_png);
  if (p.png) p.info = png_create_info_struct(p.png);
  if (!p.png || !p.info) return echec("mémoire insuffisante pour décoder la photo");
  int canaux = 0;
  bool conforme = true;
  auto lire_image = [&] {
    png_set_read_fn(p.png, &lecture, lire_octets);
    png_read_info(p.png, p.info);
    // The palette, grey below 8 bits and tRNS are expanded to full 8-bit channels, and 16-bit
    // samples are scaled to 8. Grey with transparency becomes RGBA, so only 1, 3 or 4 channels can
    // pass.
    png_set_expand(p.png);
    png_set_scale_16(p.png);
    const int couleur = png_get_color_type(p.png, p.info);
    const bool alpha =
        (couleur & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(p.png, p.info, PNG_INFO_tRNS) != 0;
    // A grey picture with transparency is laid on a coloured background: it becomes RGB.
    if ((couleur & PNG_COLOR_MASK_COLOR) == 0 && alpha) png_set_gray_to_rgb(p.png);
    // libpng then runs every pass of an interlaced image inside png_read_image.
    png_set_interlace_handling(p.png);
    png_read_update_info(p.png, p.info);
    canaux = png_get_channels(p.png, p.info);
    // The sizes after the transforms must equal those analyser() stored, because the plan is
    // allocated from them.
    conforme = png_get_image_width(p.png, p.info) == static_cast<png_uint_32>(largeur_) &&
               png_get_image_height(p.png, p.info) == static_cast<png_uint_32>(hauteur_) &&
               (canaux == 1 || canaux == 3 || canaux == 4) && png_get_bit_depth(p.png, p.info) == 8;
    if (!conforme) return;
    plan = Plan(largeur_, hauteur_, canaux);
    lignes.resize(static_cast<std::size_t>(hauteur_));
    // The row pointers point into the plan, so libpng writes straight into it.
    for (int y = 0; y < hauteur_; ++y) lignes[static_cast<std::size_t>(y)] = plan.ligne(y);
    png_read_image(p.png, lignes.data());
  };
  if (!sous_png(p.png, lire_image)) return echec(raison_png(lecture.message));
  if (!conforme) return echec("fichier PNG endommagé");
  Decodee d;
  // RGBA is flattened in place as one row of largeur_ × hauteur_ pixels: 3 bytes written for each
  // 4 read. The vector is then shrunk to 3 channels. Grey stays one channel.
  if (canaux == 4) {
    aplatir_rgba(plan.octets.data(), plan.octets.data(), largeur_ * hauteur_, fond_);
    plan.canaux = 3;
    plan.octets.resize(plan.pas() * static_cast<std::size_t>(hauteur_));
  }
  d.pixels = std::move(plan);
  d.etendue_x = largeur_;
  d.etendue_y = hauteur_;
  return d;
}

}  // namespace cresizer
