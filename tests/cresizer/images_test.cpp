// SPDX-License-Identifier: GPL-3.0-or-later
// What the resizer writes: exact sizes, every kind of source, the EXIF orientation, no
// metadata, and a picture as good as a reference resize by ImageMagick.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/cresizer/outils.h"

namespace cresizer_test {
namespace {

// ImageMagick's Lanczos resize of the whole picture in linear light.
std::vector<std::string> resize_imagemagick(const fs::path& source, int l, int h) {
  return {"convert",     source.string(),
          "-colorspace", "RGB",
          "-filter",     "Lanczos",
          "-resize",     std::to_string(l) + "x" + std::to_string(h) + "!",
          "-colorspace", "sRGB"};
}

Pixels reference_imagemagick(const DossierTemporaire& d, const fs::path& source, int l, int h,
                             bool gris = false) {
  const fs::path sortie = d / (gris ? "reference.pgm" : "reference.ppm");
  auto commande = resize_imagemagick(source, l, h);
  commande.push_back(sortie.string());
  const auto e = executer(commande);
  EXPECT_EQ(e.code, 0) << e.erreurs;
  return lire_pnm(sortie);
}

// The mean light of a picture, 0 (black) to 1 (white).
double lumiere_moyenne(const Pixels& p) {
  double somme = 0;
  for (const auto v : p.v) {
    const double x = v / 255.0;
    somme += x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  }
  return somme / static_cast<double>(p.v.size());
}

// Black and white stripes two pixels wide, across in the top half and down in the bottom
// half: every one of their edges is finer than a pixel of the copies.
Pixels noir_et_blanc(int largeur, int hauteur) {
  Pixels p{largeur, hauteur, 3, {}};
  for (int y = 0; y < hauteur; ++y) {
    for (int x = 0; x < largeur; ++x) {
      const bool blanc = ((y < hauteur / 2 ? x : y) / 2) % 2 == 0;
      for (int c = 0; c < 3; ++c) p.v.push_back(blanc ? 255 : 0);
    }
  }
  return p;
}

bool sans_metadonnees(const fs::path& p) {
  const auto m = marqueurs(p);
  // JFIF header and the resizer's own comment only: no APP1 (EXIF, XMP), no APP2 (ICC,
  // FlashPix), nothing else.
  return std::none_of(m.begin(), m.end(), [](int x) { return x >= 0xE1 && x <= 0xEF; });
}

struct CasTaille {
  const char* nom;
  int l, h, sous;
  int demandee;
  int attendue_l, attendue_h;
};

TEST(Images, TailleExacteSousEchantillonnage420EtAucuneMetadonnee) {
  const CasTaille cas[] = {
      {"paysage 4:4:4", 1000, 667, TJSAMP_444, 640, 640, 427},
      {"arrondi vers le bas", 641, 481, TJSAMP_420, 640, 640, 480},
      {"même largeur", 640, 480, TJSAMP_420, 640, 640, 480},
      {"plus étroite : pas agrandie", 300, 200, TJSAMP_420, 640, 300, 200},
      {"un pixel", 1, 1, TJSAMP_420, 640, 1, 1},
      {"un pixel de haut", 5000, 1, TJSAMP_444, 640, 640, 1},
      {"très large", 20000, 50, TJSAMP_422, 640, 640, 2},
      {"très haute, pas agrandie", 1, 5000, TJSAMP_420, 120, 1, 5000},
      {"vignette 4:2:0", 2400, 1600, TJSAMP_420, 160, 160, 107},
      {"vignette 4:4:0", 3000, 2000, TJSAMP_440, 120, 120, 80},
      {"impaire 4:1:1", 17, 13, TJSAMP_411, 9, 9, 7},
  };
  DossierTemporaire d;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path source = d / "source.jpg";
    const fs::path sortie = d / "sortie.jpg";
    ecrire(source, encoder_jpeg(scene(c.l, c.h), {c.sous, 90, false}));
    const auto e = cresizer({std::to_string(c.demandee), source.string(), sortie.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
    const Entete t = entete_jpeg(sortie);
    EXPECT_EQ(t.largeur, c.attendue_l);
    EXPECT_EQ(t.hauteur, c.attendue_h);
    EXPECT_EQ(t.sous_echantillonnage, TJSAMP_420);
    EXPECT_TRUE(sans_metadonnees(sortie));
  }
}

// The same scene in every form a camera or a program may give it; each output compared
// with ImageMagick's Lanczos resize of the original pixels.
TEST(Images, ToutesLesFormesDeSource) {
  DossierTemporaire d;
  const Pixels px = scene(1200, 800);
  const fs::path original = d / "original.ppm";
  ecrire_pnm(original, px);
  const Pixels reference = reference_imagemagick(d, original, 400, 267);
  ASSERT_EQ(reference.largeur, 400);

  // CMYK stored the Adobe way (0 = full ink), which TurboJPEG turns into YCCK.
  Pixels cmjn{px.largeur, px.hauteur, 4, {}};
  for (std::size_t i = 0; i < px.v.size() / 3; ++i) {
    const int m = std::max({px.v[3 * i], px.v[3 * i + 1], px.v[3 * i + 2]});
    for (int c = 0; c < 3; ++c) {
      cmjn.v.push_back(
          static_cast<std::uint8_t>(m == 0 ? 255 : (255 * px.v[3 * i + c] + m / 2) / m));
    }
    cmjn.v.push_back(static_cast<std::uint8_t>(m));
  }

  struct Cas {
    const char* nom;
    std::vector<std::uint8_t> octets;  // empty: made by `commande`
    std::vector<std::string> commande;
  };
  const Cas cas[] = {
      {"4:4:4", encoder_jpeg(px, {TJSAMP_444, 95, false}), {}},
      {"4:2:2", encoder_jpeg(px, {TJSAMP_422, 95, false}), {}},
      {"4:4:0", encoder_jpeg(px, {TJSAMP_440, 95, false}), {}},
      {"4:1:1", encoder_jpeg(px, {TJSAMP_411, 95, false}), {}},
      {"progressif", encoder_jpeg(px, {TJSAMP_420, 95, true}), {}},
      {"YCCK Adobe", encoder_jpeg(cmjn, {TJSAMP_420, 95, false}), {}},
      {"CMYK Adobe par ImageMagick",
       {},
       {"convert", "{original}", "-colorspace", "CMYK", "-quality", "95", "{source}"}},
      {"RGB sans YCbCr",
       {},
       {"cjpeg", "-rgb", "-quality", "95", "-outfile", "{source}", "{original}"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path source = d / "source.jpg";
    const fs::path sortie = d / "sortie.jpg";
    if (c.octets.empty()) {
      std::vector<std::string> commande = c.commande;
      for (auto& a : commande) {
        if (a == "{original}") a = original.string();
        if (a == "{source}") a = source.string();
      }
      ASSERT_EQ(executer(commande).code, 0);
    } else {
      ecrire(source, c.octets);
    }
    const auto e = cresizer({"400", source.string(), sortie.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(entete_jpeg(sortie).sous_echantillonnage, TJSAMP_420);
    EXPECT_GT(psnr(decoder_jpeg(sortie), reference), 34.0);
  }
}

TEST(Images, UneSourceGriseDonneUnJpegGris) {
  DossierTemporaire d;
  const Pixels gris = en_gris(scene(1200, 800));
  const fs::path original = d / "original.pgm";
  ecrire_pnm(original, gris);
  const fs::path source = d / "source.jpg";
  const fs::path sortie = d / "sortie.jpg";
  ecrire(source, encoder_jpeg(gris, {TJSAMP_GRAY, 95, true}));
  const auto e = cresizer({"400", source.string(), sortie.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(entete_jpeg(sortie).sous_echantillonnage, TJSAMP_GRAY);
  EXPECT_GT(psnr(decoder_jpeg(sortie, true), reference_imagemagick(d, original, 400, 267, true)),
            36.0);
}

// Each stored picture is the upright one turned by jpegtran (losslessly: the size is a
// whole number of blocks) the way a camera holding it that way would have stored it, and
// tagged with the matching orientation. Turned back upright, it must match the upright
// photo resized as such. The tags also carry a GPS position, which must not come through.
TEST(Images, LesHuitOrientationsRemisesDroites) {
  DossierTemporaire d;
  const fs::path droite = d / "droite.jpg";
  ecrire(droite, encoder_jpeg(scene(512, 384), {TJSAMP_420, 95, false}));
  const fs::path reference_jpg = d / "reference.jpg";
  ASSERT_EQ(cresizer({"200", droite.string(), reference_jpg.string()}).code, 0);
  const Pixels reference = decoder_jpeg(reference_jpg);
  ASSERT_EQ(reference.largeur, 200);
  ASSERT_EQ(reference.hauteur, 150);

  // The jpegtran operation that gives the stored picture for each orientation.
  const std::vector<std::string> operations[] = {
      {},
      {},
      {"-flip", "horizontal"},
      {"-rotate", "180"},
      {"-flip", "vertical"},
      {"-transpose"},
      {"-rotate", "270"},
      {"-transverse"},
      {"-rotate", "90"},
  };
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE("Orientation " + std::to_string(o));
    const fs::path stockee = d / ("stockee" + std::to_string(o) + ".jpg");
    std::vector<std::string> jpegtran = {"jpegtran", "-perfect", "-copy", "none"};
    jpegtran.insert(jpegtran.end(), operations[o].begin(), operations[o].end());
    jpegtran.insert(jpegtran.end(), {"-outfile", stockee.string(), droite.string()});
    ASSERT_EQ(executer(jpegtran).code, 0);
    const auto tag =
        executer({"exiftool", "-q", "-overwrite_original", "-Orientation#=" + std::to_string(o),
                  "-GPSLatitude=48.8584", "-GPSLatitudeRef=N", stockee.string()});
    ASSERT_EQ(tag.code, 0) << tag.erreurs;
    const fs::path sortie = d / ("sortie" + std::to_string(o) + ".jpg");
    const auto e = cresizer({"200", stockee.string(), sortie.string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_GT(psnr(decoder_jpeg(sortie), reference), 40.0);
    EXPECT_TRUE(sans_metadonnees(sortie));
    const auto octets = lire(sortie);
    EXPECT_EQ(std::search(octets.begin(), octets.end(), std::begin("Exif"), std::end("Exif") - 1),
              octets.end());
  }
}

// Against ImageMagick's Lanczos resize of the same source in linear light: at least as
// faithful as ImageMagick's own output at the same JPEG settings (less 0.3 dB), for the large
// copy and for the thumbnails made from it in the same start. Fine black and white detail
// keeps its mean light: averaged in gamma-encoded values it would come out at a fifth of the
// light instead of half.
TEST(Images, QualiteAuMoinsCelleDeImageMagick) {
  struct Taille {
    int l, h;
    double plancher;
  };
  const struct {
    const char* nom;
    Pixels pixels;
    // Floors about 1.5 dB under what each source gives, in case ImageMagick itself degrades.
    Taille tailles[3];
    bool lumiere_moitie;
  } cas[] = {
      {"scène", scene(1600, 1067), {{640, 427, 36.2}, {160, 107, 30.5}, {120, 80, 29.5}}, false},
      {"bords noir et blanc",
       noir_et_blanc(1600, 1067),
       {{640, 427, 45.0}, {160, 107, 45.0}, {120, 80, 45.0}},
       true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const fs::path source = d / "source.jpg";
    ecrire(source, encoder_jpeg(c.pixels, {TJSAMP_444, 97, false}));
    const fs::path sorties[] = {d / "640.jpg", d / "160.jpg", d / "120.jpg"};
    const auto e = cresizer({"640", source.string(), sorties[0].string(), "160",
                             sorties[1].string(), "120", sorties[2].string()});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    for (int i = 0; i < 3; ++i) {
      const Taille& t = c.tailles[i];
      SCOPED_TRACE(t.l);
      const Pixels reference = reference_imagemagick(d, source, t.l, t.h);
      const fs::path im = d / "imagemagick.jpg";
      auto commande = resize_imagemagick(source, t.l, t.h);
      commande.insert(commande.end(), {"-quality", "85", "-sampling-factor", "2x2", im.string()});
      ASSERT_EQ(executer(commande).code, 0);
      const Pixels copie = decoder_jpeg(sorties[i]);
      const double notre = psnr(copie, reference);
      const double sien = psnr(decoder_jpeg(im), reference);
      const std::string cle =
          std::string(c.lumiere_moitie ? "nb_" : "scene_") + std::to_string(t.l);
      RecordProperty(cle, std::to_string(notre));
      RecordProperty(cle + "_imagemagick", std::to_string(sien));
      // Above 45 dB the two differ by rounding alone.
      EXPECT_GE(notre, std::min(sien, 45.0) - 0.3)
          << "cresizer " << notre << " dB, ImageMagick " << sien << " dB";
      EXPECT_GT(notre, t.plancher) << notre;
      if (c.lumiere_moitie) {
        EXPECT_NEAR(lumiere_moyenne(copie), 0.5, 0.02);
      }
    }
  }
}

}  // namespace
}  // namespace cresizer_test
