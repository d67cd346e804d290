// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/source_webp.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "tools/cresizer/fond_transparence.h"

namespace cresizer {
namespace {

// Deleter for the unique_ptr below, so the demuxer is freed on every return path of analyser.
struct LibererDemux {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// Turns a libwebp status into the French reason that follows the file name; any status not listed
// here, parse errors included, reads as a damaged file.
std::string raison_webp(VP8StatusCode code) {
  switch (code) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return "mémoire insuffisante pour décoder la photo";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "fichier WebP tronqué";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "variante de WebP non prise en charge";
    default:
      return "fichier WebP endommagé";
  }
}

std::string dimensions(int l, int h) { return std::to_string(l) + " × " + std::to_string(h); }

}  // namespace

galerion::Result<SourceWebp> SourceWebp::analyser(const std::string& chemin,
                                                  std::span<const std::uint8_t> octets,
                                                  galerion::CouleurFond fond) {
  // Puts the path before each reason, e.g. "impossible de lire « a.webp » : fichier WebP tronqué".
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  SourceWebp s;
  s.chemin_ = chemin;
  s.octets_ = octets;
  s.fond_ = fond;
  WebPBitstreamFeatures traits;
  // Reads only the header (size, alpha and animation flags) without decoding any pixel.
  const VP8StatusCode code = WebPGetFeatures(octets.data(), octets.size(), &traits);
  if (code != VP8_STATUS_OK) return echec(raison_webp(code));
  if (traits.has_animation)
    return echec("WebP animé : seules les images fixes sont prises en charge");
  if (traits.width < 1 || traits.height < 1) return echec("image WebP vide");
  // The product is taken in 64 bits so that two large sides cannot overflow int before the
  // comparison; 65536 × 65536 is 4294967296.
  if (static_cast<std::uint64_t>(traits.width) * static_cast<std::uint64_t>(traits.height) >
      k_pixels_max) {
    // The limit is shown in whole megapixels, rounded down by the integer division.
    return echec("image trop grande (" + dimensions(traits.width, traits.height) +
                 " pixels ; au plus " + std::to_string(k_pixels_max / 1'000'000) + " mégapixels)");
  }
  s.largeur_ = traits.width;
  s.hauteur_ = traits.height;
  s.alpha_ = traits.has_alpha != 0;
  const WebPData donnees{octets.data(), octets.size()};
  // A partial parse is enough for the chunks before the picture, where the profile stands.
  WebPDemuxState etat = WEBP_DEMUX_PARSING_HEADER;
  // A null demuxer only leaves the profile unset; the file is still accepted, with no colour
  // profile.
  std::unique_ptr<WebPDemuxer, LibererDemux> demux(WebPDemuxPartial(&donnees, &etat));
  // Only a file whose flags announce ICCP is searched; an announced chunk that is missing or empty
  // is recorded as damaged rather than ignored.
  if (demux && (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) != 0) {
    WebPChunkIterator morceau;
    if (WebPDemuxGetChunk(demux.get(), "ICCP", 1, &morceau) != 0 && morceau.chunk.size > 0) {
      s.profil_.etat = ProfilIcc::Etat::present;
      s.profil_.octets.assign(morceau.chunk.bytes, morceau.chunk.bytes + morceau.chunk.size);
    } else {
      s.profil_.etat = ProfilIcc::Etat::endommage;
      s.profil_.raison = "profil de couleur illisible";
    }
    WebPDemuxReleaseChunkIterator(&morceau);
  }
  return s;
}

galerion::Result<Decodee> SourceWebp::decoder(int /*huitiemes*/) const {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  // With alpha the picture is decoded as RGBA, four bytes a pixel, and flattened to RGB below;
  // otherwise libwebp writes RGB directly.
  const int canaux = alpha_ ? 4 : 3;
  Plan plan(largeur_, hauteur_, canaux);
  // Rows are packed with no padding: a 100-pixel-wide RGBA picture takes 400 bytes a row.
  const int pas = largeur_ * canaux;
  const std::uint8_t* fait = alpha_
                                 ? WebPDecodeRGBAInto(octets_.data(), octets_.size(),
                                                      plan.octets.data(), plan.octets.size(), pas)
                                 : WebPDecodeRGBInto(octets_.data(), octets_.size(),
                                                     plan.octets.data(), plan.octets.size(), pas);
  if (fait == nullptr) {
    // The header was read: what fails now is the picture data.
    WebPBitstreamFeatures traits;
    // The header is parsed again only to choose the reason; if it still parses, the fault lies in
    // the picture data.
    const VP8StatusCode code = WebPGetFeatures(octets_.data(), octets_.size(), &traits);
    return echec(code == VP8_STATUS_OK ? "fichier WebP endommagé ou tronqué" : raison_webp(code));
  }
  if (alpha_) {
    // Flattens in place, over the same buffer, laying transparent parts on the album's background.
    aplatir_rgba(plan.octets.data(), plan.octets.data(), largeur_ * hauteur_, fond_);
    plan.canaux = 3;
    // Shrinks the buffer to the rows of the three-channel plan, dropping the tail left over from
    // RGBA.
    plan.octets.resize(plan.pas() * static_cast<std::size_t>(hauteur_));
  }
  Decodee d;
  d.pixels = std::move(plan);
  // Full size on both axes, since the requested scale is ignored and nothing is reduced at
  // decoding.
  d.etendue_x = largeur_;
  d.etendue_y = hauteur_;
  return d;
}

}  // namespace cresizer
