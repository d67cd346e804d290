// SPDX-License-Identifier: GPL-3.0-or-later
// HDR clips as phones film them (HLG or PQ transfer, BT.2020 primaries, 10 bits), made here
// by ffmpeg from a pattern of known colours: the web version and the poster come out as
// BT.709 video with the colours of the same pattern filmed in SDR, not grey and washed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cresizer/outils.h"

namespace cresizer_test {
namespace {

// What ffprobe says of the first video stream, "key=value" lines.
std::string proprietes(const fs::path& p) {
  return sortie_programme({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                           "stream=codec_name,pix_fmt,color_primaries,color_transfer,color_space",
                           "-of", "default=nw=1", p.string()});
}

struct Couleur {
  double r = 0, g = 0, b = 0;
  double max() const { return std::max({r, g, b}); }
  double min() const { return std::min({r, g, b}); }
  double saturation() const { return max() > 0 ? (max() - min()) / max() : 0; }
  // In degrees, 0 to 360.
  double teinte() const {
    const double d = max() - min();
    if (d <= 0) return 0;
    double h = max() == r ? (g - b) / d : max() == g ? 2 + (b - r) / d : 4 + (r - g) / d;
    h *= 60;
    return h < 0 ? h + 360 : h;
  }
};

// The pattern: patches of 80 x 80 on a dark grey ground, 320 x 240.
struct Pastille {
  const char* nom;
  int x, y;  // top left
  std::uint8_t r, g, b;
};
constexpr Pastille k_blanc{"blanc", 16, 16, 255, 255, 255};
constexpr Pastille k_gris{"gris", 120, 16, 128, 128, 128};
constexpr Pastille k_peau{"peau", 224, 16, 200, 60, 40};
constexpr Pastille k_rouge{"rouge", 16, 140, 255, 0, 0};
constexpr Pastille k_vert{"vert", 120, 140, 0, 255, 0};
constexpr Pastille k_bleu{"bleu", 224, 140, 0, 0, 255};
constexpr Pastille k_pastilles[] = {k_blanc, k_gris, k_peau, k_rouge, k_vert, k_bleu};
constexpr std::uint8_t k_fond = 48;

Pixels motif() {
  Pixels p{320, 240, 3, std::vector<std::uint8_t>(320 * 240 * 3, k_fond)};
  for (const Pastille& c : k_pastilles) {
    for (int y = c.y; y < c.y + 80; ++y) {
      for (int x = c.x; x < c.x + 80; ++x) {
        std::uint8_t* q = &p.v[(static_cast<std::size_t>(y) * 320 + x) * 3];
        q[0] = c.r;
        q[1] = c.g;
        q[2] = c.b;
      }
    }
  }
  return p;
}

// The mean of the 20 x 20 pixels at the middle of a patch, away from its edges, in a
// picture of the pattern 240 high and as wide as its pixels' shape makes it.
Couleur mesure(const Pixels& p, const Pastille& c) {
  Couleur m;
  const int x0 = (c.x + 30) * p.largeur / 320;
  for (int y = c.y + 30; y < c.y + 50; ++y) {
    for (int x = x0; x < x0 + 20; ++x) {
      const std::uint8_t* q = &p.v[(static_cast<std::size_t>(y) * p.largeur + x) * 3];
      m.r += q[0] / 400.0;
      m.g += q[1] / 400.0;
      m.b += q[2] / 400.0;
    }
  }
  return m;
}

// Where a picture's colours stray from those of the same pattern filmed in SDR; nothing when
// they do not. A plainly read HDR frame (its code values taken for BT.709) strays on every
// rule: diffuse white at 146 (PQ) to 189 (HLG), grey 14 to 24 levels dark, the saturated
// patches greyed (saturation 0.4 to 0.8, hue up to 15 degrees off).
std::vector<std::string> ecarts(const Pixels& image, const Pixels& sdr) {
  std::vector<std::string> e;
  if (image.largeur < 320 || image.hauteur != 240 || image.canaux != 3) {
    return {"taille " + std::to_string(image.largeur) + " x " + std::to_string(image.hauteur)};
  }
  auto texte = [](const Couleur& c) {
    return "(" + std::to_string(std::lround(c.r)) + ", " + std::to_string(std::lround(c.g)) + ", " +
           std::to_string(std::lround(c.b)) + ")";
  };
  // Diffuse white is rolled off a little, to leave room above it for the highlights.
  if (const Couleur c = mesure(image, k_blanc); c.min() < 200) {
    e.push_back("blanc " + texte(c));
  }
  // Below the tone curve's knee the light is that of SDR; the margin is for the coding
  // (H.264 at CRF 23, JPEG, 4:2:0) and the 10-bit steps of the source.
  for (const Pastille& p : {k_gris, k_peau}) {
    const Couleur c = mesure(image, p), s = mesure(sdr, p);
    if (std::abs(c.r - s.r) > 10 || std::abs(c.g - s.g) > 10 || std::abs(c.b - s.b) > 10) {
      e.push_back(std::string(p.nom) + " " + texte(c) + " au lieu de " + texte(s));
    }
  }
  // Saturated primaries stay bright and saturated, of the same hue. A hue shift starts to
  // show at a few degrees; the 10-bit steps of BT.2020 coordinates alone account for up to 6.
  for (const Pastille& p : {k_rouge, k_vert, k_bleu}) {
    const Couleur c = mesure(image, p), s = mesure(sdr, p);
    double d = std::abs(c.teinte() - s.teinte());
    d = std::min(d, 360 - d);
    if (c.max() < 200 || c.saturation() < 0.85 || d > 8) {
      e.push_back(std::string(p.nom) + " " + texte(c) + " au lieu de " + texte(s));
    }
  }
  return e;
}

std::string liste(const std::vector<std::string>& e) {
  std::string t;
  for (const auto& x : e) t += x + "; ";
  return t;
}

// Light as the pattern's SDR values mean it (BT.709), where 1.0 is HDR's diffuse white at
// 203 cd/m², brought to BT.2020 and coded with `transfert`, 10 bits.
std::string vers_hdr(const std::string& transfert) {
  return "format=gbrp,zscale=tin=bt709:pin=bt709:min=gbr:rin=pc:t=linear:p=bt709:npl=203,"
         "format=gbrpf32le,zscale=p=bt2020:t=" +
         transfert + ":m=bt2020nc:r=tv:npl=203";
}

struct ClipHdr {
  const char* id;
  const char* nom;
  const char* fichier;
  int largeur = 320;  // as shown
};

void PrintTo(const ClipHdr& c, std::ostream* os) { *os << c.nom; }

constexpr ClipHdr k_clips[] = {
    {"HlgHevc", "HLG, HEVC 10 bits en MOV", "hlg.mov"},
    {"PqHevc", "PQ, HEVC 10 bits en MOV", "pq.mov"},
    // H.264 in 8-bit 4:2:0 within the size limit: an SDR clip like it would be copied.
    {"HlgH264", "HLG, H.264 8 bits en MP4", "hlg-h264.mp4"},
    // Stored 366 wide, shown 325: the poster's odd width in square pixels is made after the
    // tone mapping, as 4:2:0 samples cannot have it.
    {"HlgPixelsNonCarres", "HLG, pixels de 8/9", "hlg-anamorphose.mov", 325},
};

class VideoHdr : public testing::TestWithParam<ClipHdr> {
 protected:
  static void SetUpTestSuite() {
    clips_ = std::make_unique<DossierTemporaire>();
    const std::string c = clips_->chemin().string() + "/";
    ecrire_pnm(c + "motif.ppm", motif());
    const std::string source = "-loop 1 -framerate 25 -t 2 -i " + c + "motif.ppm";
    ffmpeg(source +
           " -vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p -c:v libx264"
           " -preset ultrafast -crf 10 -color_primaries bt709 -color_trc bt709"
           " -colorspace bt709 " +
           c + "sdr.mp4");
    // Lossless, so that the source's own coding adds no error to what is measured.
    for (const auto& [transfert, fichier] :
         {std::pair{"arib-std-b67", "hlg.mov"}, std::pair{"smpte2084", "pq.mov"}}) {
      ffmpeg(source + " -vf " + vers_hdr(transfert) +
             ",format=yuv420p10le -c:v libx265 -preset ultrafast"
             " -x265-params log-level=error:lossless=1 -tag:v hvc1 -color_primaries bt2020"
             " -color_trc " +
             transfert + " -colorspace bt2020nc " + c + fichier);
    }
    ffmpeg(source + " -vf scale=366:240,setsar=8/9," + vers_hdr("arib-std-b67") +
           ",format=yuv420p10le -c:v libx265 -preset ultrafast"
           " -x265-params log-level=error:lossless=1 -tag:v hvc1 -color_primaries bt2020"
           " -color_trc arib-std-b67 -colorspace bt2020nc " +
           c + "hlg-anamorphose.mov");
    ffmpeg(source + " -vf " + vers_hdr("arib-std-b67") +
           ",format=yuv420p -c:v libx264 -preset ultrafast -crf 10 -color_primaries bt2020"
           " -color_trc arib-std-b67 -colorspace bt2020nc " +
           c + "hlg-h264.mp4");
    ffmpeg("-ss 1 -i " + c + "sdr.mp4 -frames:v 1 -pix_fmt rgb24 " + c + "sdr.ppm");
    sdr_ = std::make_unique<Pixels>(lire_pnm(c + "sdr.ppm"));
  }
  static void TearDownTestSuite() {
    sdr_.reset();
    clips_.reset();
  }

  static fs::path clip(const std::string& nom) { return *clips_ / nom; }
  static const Pixels& sdr() { return *sdr_; }

  DossierTemporaire d_;

 private:
  static std::unique_ptr<DossierTemporaire> clips_;
  static std::unique_ptr<Pixels> sdr_;
};

std::unique_ptr<DossierTemporaire> VideoHdr::clips_;
std::unique_ptr<Pixels> VideoHdr::sdr_;

TEST_P(VideoHdr, VersionWebEtAfficheAuxCouleursDuSdr) {
  const fs::path source = clip(GetParam().fichier);
  ASSERT_TRUE(proprietes(source).find("color_primaries=bt2020") != std::string::npos)
      << proprietes(source);
  // The pattern's own SDR clip is the reference; the checks accept it, and refuse the HDR
  // clip read plainly, as if its code values were BT.709.
  ASSERT_EQ(sdr().largeur, 320);
  EXPECT_EQ(liste(ecarts(sdr(), sdr())), "");
  ffmpeg("-ss 1 -i " + source.string() + " -frames:v 1 -vf scale=" +
         std::to_string(GetParam().largeur) + ":240 -pix_fmt rgb24 " + (d_ / "brut.ppm"));
  EXPECT_GE(ecarts(lire_pnm(d_ / "brut.ppm"), sdr()).size(), 4u);

  const fs::path web = d_ / "web.mp4", affiche = d_ / "affiche.jpg";
  const auto e = cresizer({"--video", web.string(), "640", source.string(), affiche.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(proprietes(web),
            "codec_name=h264\npix_fmt=yuv420p\ncolor_space=bt709\ncolor_transfer=bt709\n"
            "color_primaries=bt709\n");
  ffmpeg("-ss 1 -i " + web.string() + " -frames:v 1 -pix_fmt rgb24 " + (d_ / "image.ppm"));
  const Pixels image = lire_pnm(d_ / "image.ppm"), poster = decoder_jpeg(affiche);
  EXPECT_EQ(image.largeur, GetParam().largeur / 2 * 2);
  EXPECT_EQ(poster.largeur, GetParam().largeur);
  EXPECT_EQ(liste(ecarts(image, sdr())), "") << "version web";
  EXPECT_EQ(liste(ecarts(poster, sdr())), "") << "affiche";
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoHdr, testing::ValuesIn(k_clips),
                         [](const testing::TestParamInfo<ClipHdr>& i) { return i.param.id; });

}  // namespace
}  // namespace cresizer_test
