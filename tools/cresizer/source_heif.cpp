// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/source_heif.h"

#include <libheif/heif.h>

#include <cstring>

#include "exif/format_fichier.h"
#include "tools/cresizer/espace_nclx.h"
#include "tools/cresizer/fond_transparence.h"
#include "tools/cresizer/libheif_ancienne.h"

namespace cresizer {
namespace {

// Deleters for the two libheif objects that decoder() owns for a single call, so that every early
// return releases them.
struct LibererImage {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct LibererOptions {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// libheif's messages are English and technical: the French reason says what the user can do.
std::string raison_heif(const heif_error& e, const std::string& format) {
  // Only the code picks the reason, with one exception: for invalid input the subcode also
  // separates a truncated file from a damaged one.
  switch (e.code) {
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
      return "variante de " + format + " non prise en charge";
    case heif_error_Memory_allocation_error:
      return "mémoire insuffisante pour décoder la photo";
    case heif_error_Decoder_plugin_error:
      return "image " + format + " endommagée (décodage impossible)";
    case heif_error_Invalid_input:
      // A file cut short: its boxes end before the sizes they declare.
      if (e.subcode == heif_suberror_End_of_data) return "fichier " + format + " tronqué";
      return "fichier " + format + " endommagé";
    default:
      return "fichier " + format + " illisible ou endommagé";
  }
}

}  // namespace

// The format is decided by format_fichier on the bytes. AVIF counts as HEIF here because both
// kinds are read through libheif.
bool est_heif(std::span<const std::uint8_t> octets) {
  const galerion::FormatFichier f = galerion::format_fichier(octets);
  return f == galerion::FormatFichier::heif || f == galerion::FormatFichier::avif;
}

void SourceHeif::Liberer::operator()(heif_context* c) const { heif_context_free(c); }
void SourceHeif::Liberer::operator()(const heif_image_handle* h) const {
  heif_image_handle_release(h);
}

// The steps run in this order: allocate the context, set its size limit, read the bytes, take the
// primary image, check its size, take its profile. Each step returns a French message naming the
// file when it fails.
galerion::Result<SourceHeif> SourceHeif::analyser(const std::string& chemin,
                                                  std::span<const std::uint8_t> octets,
                                                  galerion::CouleurFond fond) {
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  SourceHeif s;
  s.chemin_ = chemin;
  s.fond_ = fond;
  // The format name is set before anything is read, so every later message names AVIF or HEIF.
  s.nom_format_ =
      galerion::format_fichier(octets) == galerion::FormatFichier::avif ? "AVIF" : "HEIF";
  s.contexte_.reset(heif_context_alloc());
  if (!s.contexte_) return echec("décodeur HEIF indisponible");
  // A side beyond what a JPEG copy can hold is refused by libheif before it allocates; the
  // pixel limit below is the same as for JPEG.
  heif_context_set_maximum_image_size_limit(s.contexte_.get(), 65535);
  // Without copy, the context keeps pointing into `octets`, so those bytes must stay alive for as
  // long as decoder() may be called.
  heif_error e = heif_context_read_from_memory_without_copy(s.contexte_.get(), octets.data(),
                                                            octets.size(), nullptr);
  if (e.code != heif_error_Ok) {
    // On a read failure, the library version and the bytes are offered to raison_libheif_ancienne
    // first. Its reason, when it gives one, replaces the one derived from the error code.
    const auto ancienne = raison_libheif_ancienne(heif_get_version_number_major(),
                                                  heif_get_version_number_minor(), octets);
    return echec(ancienne ? *ancienne : raison_heif(e, s.nom_format_));
  }
  heif_image_handle* image = nullptr;
  e = heif_context_get_primary_image_handle(s.contexte_.get(), &image);
  if (e.code != heif_error_Ok) return echec(raison_heif(e, s.nom_format_));
  // The handle is owned by the reader at once, so the returns below release it.
  s.image_.reset(image);
  s.alpha_ = heif_image_handle_has_alpha_channel(image) != 0;
  // The size once the image's own transforms are applied: the picture decoder() gives.
  s.largeur_ = heif_image_handle_get_width(image);
  s.hauteur_ = heif_image_handle_get_height(image);
  if (s.largeur_ < 1 || s.hauteur_ < 1) return echec("image " + s.nom_format_ + " vide");
  // The product is taken in 64 bits. For example, 65535 × 65535 is about 4.29 billion, which would
  // overflow int; here it is compared whole and refused against 120,000,000.
  if (static_cast<std::uint64_t>(s.largeur_) * static_cast<std::uint64_t>(s.hauteur_) >
      k_pixels_max) {
    return echec("image trop grande (" + std::to_string(s.largeur_) + " × " +
                 std::to_string(s.hauteur_) + " pixels ; au plus " +
                 std::to_string(k_pixels_max / 1'000'000) + " mégapixels)");
  }
  // An ICC profile, raw or restricted, is copied as bytes. A zero size or a failed read marks it
  // damaged. An nclx box is converted by profil_nclx. Any other type, or an nclx that cannot be
  // read, leaves profil_ as default-constructed.
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(image);
  if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
    const std::size_t taille = heif_image_handle_get_raw_color_profile_size(image);
    std::vector<std::uint8_t> profil(taille);
    if (taille > 0 &&
        heif_image_handle_get_raw_color_profile(image, profil.data()).code == heif_error_Ok) {
      s.profil_.etat = ProfilIcc::Etat::present;
      s.profil_.octets = std::move(profil);
    } else {
      s.profil_.etat = ProfilIcc::Etat::endommage;
      s.profil_.raison = "profil de couleur illisible";
    }
  } else if (type == heif_color_profile_type_nclx) {
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(image, &nclx).code == heif_error_Ok && nclx) {
      s.profil_ = profil_nclx(nclx->color_primaries, nclx->transfer_characteristics);
      // The two codes have already been passed by value, so the nclx structure is freed here.
      heif_nclx_color_profile_free(nclx);
    }
  }
  return s;
}

galerion::Result<Decodee> SourceHeif::decoder(int /*huitiemes*/) const {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  std::unique_ptr<heif_decoding_options, LibererOptions> options(heif_decoding_options_alloc());
  if (!options) return echec("mémoire insuffisante pour décoder la photo");
  // Zero asks libheif to apply irot, imir and clap. The decoded size then equals the size
  // analyser() stored, and the check below depends on that.
  options->ignore_transformations = 0;
  heif_image* brute = nullptr;
  // Four channels when the handle has alpha, three otherwise; the interleaved chroma asked of
  // libheif matches that count.
  const int canaux = alpha_ ? 4 : 3;
  const heif_error e = heif_decode_image(
      image_.get(), &brute, heif_colorspace_RGB,
      alpha_ ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  // The image is wrapped before the error is checked, so an image returned along with an error is
  // still released.
  std::unique_ptr<heif_image, LibererImage> image(brute);
  if (e.code != heif_error_Ok || !image) return echec(raison_heif(e, nom_format_));
  const int l = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  int pas = 0;
  const std::uint8_t* plan =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &pas);
  // `pas` is the number of bytes per source row and may include padding. A value below l × canaux
  // could not hold a whole row.
  if (plan == nullptr || l != largeur_ || h != hauteur_ || pas < l * canaux) {
    return echec("image " + nom_format_ + " endommagée (décodage incomplet)");
  }
  Decodee d;
  // The output always has 3 channels. Rows with alpha are laid on fond_; RGB rows are copied as
  // they are.
  d.pixels = Plan(l, h, 3);
  for (int y = 0; y < h; ++y) {
    // The row offset is computed in size_t. For example, y = 60000 with pas = 196605 gives about
    // 1.18e10, beyond int.
    const std::uint8_t* source = plan + static_cast<std::size_t>(y) * static_cast<std::size_t>(pas);
    if (alpha_) {
      aplatir_rgba(source, d.pixels.ligne(y), l, fond_);
    } else {
      std::memcpy(d.pixels.ligne(y), source, d.pixels.pas());
    }
  }
  // There is no reduced-scale decode, so the extent is simply the decoded size.
  d.etendue_x = l;
  d.etendue_y = h;
  return d;
}

}  // namespace cresizer
