// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/source_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace cresizer {
namespace {

// Cursor over the GIF bytes in memory, handed to giflib as UserData so lire_octets can serve its
// reads.
struct Lecture {
  std::span<const std::uint8_t> octets;
  std::size_t position = 0;
  bool court = false;  // a read went past the end
};

// giflib's read callback: copies at most what is left, counts a negative request as zero, and
// flags a short read, which giflib sees only as fewer bytes returned.
int lire_octets(GifFileType* gif, GifByteType* dest, int n) {
  auto* l = static_cast<Lecture*>(gif->UserData);
  const std::size_t k =
      std::min(static_cast<std::size_t>(std::max(n, 0)), l->octets.size() - l->position);
  if (k < static_cast<std::size_t>(std::max(n, 0))) l->court = true;
  std::memcpy(dest, l->octets.data() + l->position, k);
  l->position += k;
  return static_cast<int>(k);
}

// Deleter for the Gif handle, so every early return closes the decoder; the close status is
// ignored.
struct Fermer {
  void operator()(GifFileType* g) const {
    int erreur = 0;
    DGifCloseFile(g, &erreur);
  }
};
using Gif = std::unique_ptr<GifFileType, Fermer>;

std::string raison_gif(int erreur, const Lecture& lecture) {
  // A short read is checked first, so a file that ran out of bytes is called truncated whatever
  // code giflib gave.
  if (lecture.court) return "fichier GIF tronqué";
  switch (erreur) {
    case D_GIF_ERR_NOT_GIF_FILE:
      return "ce n'est pas un fichier GIF";
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "fichier GIF tronqué";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "mémoire insuffisante pour décoder la photo";
    default:
      return "fichier GIF endommagé";
  }
}

std::string dimensions(int l, int h) { return std::to_string(l) + " × " + std::to_string(h); }

}  // namespace

galerion::Result<SourceGif> SourceGif::analyser(const std::string& chemin,
                                                std::span<const std::uint8_t> octets,
                                                galerion::CouleurFond fond) {
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  SourceGif s;
  s.chemin_ = chemin;
  s.octets_ = octets;
  s.fond_ = fond;
  Lecture lecture{octets};
  int erreur = 0;
  // Opening reads the header and logical screen descriptor; the screen size, not any frame's,
  // becomes the picture's size.
  const Gif gif(DGifOpen(&lecture, lire_octets, &erreur));
  if (!gif) return echec(raison_gif(erreur, lecture));
  s.largeur_ = gif->SWidth;
  s.hauteur_ = gif->SHeight;
  // Sizes below 1 are refused here, and the pixel count is then formed in 64 bits so a 65535 ×
  // 65535 screen cannot overflow.
  if (s.largeur_ < 1 || s.hauteur_ < 1) return echec("image GIF vide");
  if (static_cast<std::uint64_t>(s.largeur_) * static_cast<std::uint64_t>(s.hauteur_) >
      k_pixels_max) {
    return echec("image trop grande (" + dimensions(s.largeur_, s.hauteur_) + " pixels ; au plus " +
                 std::to_string(k_pixels_max / 1'000'000) + " mégapixels)");
  }
  return s;
}

// The scale argument is unused: a GIF is always decoded at full screen size, reopened from its
// first byte on each call.
galerion::Result<Decodee> SourceGif::decoder(int /*huitiemes*/) const {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  Lecture lecture{octets_};
  int erreur = 0;
  const Gif gif(DGifOpen(&lecture, lire_octets, &erreur));
  if (!gif) return echec(raison_gif(erreur, lecture));
  int transparente = NO_TRANSPARENT_COLOR;
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  // Up to the first frame; the Graphics Control extension before it names its transparent
  // colour.
  do {
    // Records are read until the first image descriptor, so only the first frame of an animation
    // is drawn; reaching the trailer first means no frame.
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
      return echec(raison_gif(gif->Error, lecture));
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* bloc = nullptr;
      if (DGifGetExtension(gif.get(), &code, &bloc) == GIF_ERROR) {
        return echec(raison_gif(gif->Error, lecture));
      }
      if (code == GRAPHICS_EXT_FUNC_CODE && bloc != nullptr) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(bloc[0], bloc + 1, &gcb) == GIF_OK) {
          transparente = gcb.TransparentColor;
        }
      }
      // Each remaining sub-block must be consumed, or the next record type would be read from
      // inside the extension.
      while (bloc != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &bloc) == GIF_ERROR) {
          return echec(raison_gif(gif->Error, lecture));
        }
      }
    } else if (type == TERMINATE_RECORD_TYPE) {
      return echec("fichier GIF sans image");
    }
  } while (type != IMAGE_DESC_RECORD_TYPE);
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return echec(raison_gif(gif->Error, lecture));
  const GifImageDesc& cadre = gif->Image;
  // A local palette takes precedence over the global one; with neither, no index can become a
  // colour.
  const ColorMapObject* palette = cadre.ColorMap ? cadre.ColorMap : gif->SColorMap;
  if (palette == nullptr) return echec("fichier GIF endommagé (sans palette)");
  if (cadre.Width < 1 || cadre.Height < 1 ||
      static_cast<std::uint64_t>(cadre.Width) * static_cast<std::uint64_t>(cadre.Height) >
          k_pixels_max) {
    return echec("fichier GIF endommagé");
  }
  // The frame's indices, read in the order stored (four passes when interlaced).
  std::vector<GifPixelType> indices(static_cast<std::size_t>(cadre.Width) *
                                    static_cast<std::size_t>(cadre.Height));
  auto ligne = [&](int y) {
    return indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(cadre.Width);
  };
  if (cadre.Interlace) {
    // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1; for a height of 5 the order is 0, 4, 2, 1, 3.
    static constexpr int k_debut[] = {0, 4, 2, 1};
    static constexpr int k_pas[] = {8, 8, 4, 2};
    for (int passe = 0; passe < 4; ++passe) {
      for (int y = k_debut[passe]; y < cadre.Height; y += k_pas[passe]) {
        if (DGifGetLine(gif.get(), ligne(y), cadre.Width) == GIF_ERROR) {
          return echec(raison_gif(gif->Error, lecture));
        }
      }
    }
  } else {
    for (int y = 0; y < cadre.Height; ++y) {
      if (DGifGetLine(gif.get(), ligne(y), cadre.Width) == GIF_ERROR) {
        return echec(raison_gif(gif->Error, lecture));
      }
    }
  }
  Decodee d;
  d.pixels = Plan(largeur_, hauteur_, 3);
  // The canvas starts as the background colour, so transparent pixels and screen areas outside the
  // frame show fond.
  const std::uint8_t fond[3] = {fond_.r, fond_.g, fond_.b};
  for (std::size_t i = 0; i < d.pixels.octets.size(); i += 3) {
    std::memcpy(d.pixels.octets.data() + i, fond, 3);
  }
  // The part of the frame that lies on the screen; a frame may reach beyond it.
  const int x0 = std::clamp(cadre.Left, 0, largeur_), y0 = std::clamp(cadre.Top, 0, hauteur_);
  // Example: a frame at Left 10, 30 wide, on a 32-wide screen gives x0 10 and x1 32, so its last 8
  // columns are dropped.
  const int x1 = std::clamp(cadre.Left + cadre.Width, 0, largeur_);
  const int y1 = std::clamp(cadre.Top + cadre.Height, 0, hauteur_);
  for (int y = y0; y < y1; ++y) {
    // Frame rows and columns are counted from the frame's own top-left corner, hence y - Top and x
    // - Left.
    const GifPixelType* s = ligne(y - cadre.Top);
    std::uint8_t* p = d.pixels.ligne(y);
    for (int x = x0; x < x1; ++x) {
      const int i = s[x - cadre.Left];
      if (i == transparente) continue;
      // An index beyond the palette is black, as browsers show it.
      const GifColorType c = i < palette->ColorCount ? palette->Colors[i] : GifColorType{0, 0, 0};
      p[x * 3] = c.Red;
      p[x * 3 + 1] = c.Green;
      p[x * 3 + 2] = c.Blue;
    }
  }
  // The extent is the whole screen in source pixels, since decoding never scales.
  d.etendue_x = largeur_;
  d.etendue_y = hauteur_;
  return d;
}

}  // namespace cresizer
