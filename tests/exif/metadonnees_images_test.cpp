// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, WebP and GIF pictures give their dates, captions and sizes to the same readers as a
// JPEG: hand-made files for each place these formats keep them, and for damaged chunks.
#include "exif/metadonnees_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/jpeg_captions.h"
#include "exif/picture_size.h"
#include "exif/proprietes_exif.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/exif/jpeg_builder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, high byte first: be(b, 0x1234, 2) gives 12 34.
void be(Bytes& b, std::uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Appends the low n bytes of v, low byte first: le(b, 0x1234, 2) gives 34 12.
void le(Bytes& b, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A TIFF block holding only an orientation.
Bytes tiff_orientation(int orientation) {
  // "II*" plus a zero byte is the little-endian TIFF header, followed by IFD0's offset 8.
  Bytes b = bytes("II*");
  b.push_back(0);
  le(b, 8, 4);
  // One entry: tag 0x0112, type 3 (SHORT), count 1, the value in the low bytes of its 4-byte
  // field, then a zero link; 26 bytes in all.
  le(b, 1, 2);
  le(b, 0x0112, 2);
  le(b, 3, 2);
  le(b, 1, 4);
  le(b, static_cast<std::uint64_t>(orientation), 4);
  le(b, 0, 4);
  return b;
}

const std::string k_xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>titre</x:xmpmeta>";

// The length covers only the data, not the type or the CRC.
Bytes chunk_png(const std::string& type, const Bytes& data) {
  Bytes b;
  be(b, data.size(), 4);
  text(b, type);
  b.insert(b.end(), data.begin(), data.end());
  be(b, 0, 4);  // CRC: not checked by the readers
  return b;
}
// Width and height high byte first, then bit depth 8, colour type 6, and zero compression, filter
// and interlace.
Bytes ihdr(std::uint32_t w, std::uint32_t h) {
  Bytes d;
  be(d, w, 4);
  be(d, h, 4);
  d.insert(d.end(), {8, 6, 0, 0, 0});
  return chunk_png("IHDR", d);
}
// Keyword and NUL, the compression flag, method 0, the language tag "fr" and NUL, an empty
// translated keyword and its NUL, then the text.
Bytes itxt(const std::string& keyword, std::uint8_t compressed, const std::string& xmp) {
  Bytes d = bytes(keyword);
  d.insert(d.end(), {0, compressed, 0});
  text(d, "fr");
  d.push_back(0);
  d.push_back(0);
  text(d, xmp);
  return chunk_png("iTXt", d);
}
Bytes png(const std::vector<Bytes>& chunks) {
  // The 8-byte PNG signature; every file built here ends with an empty IEND chunk.
  Bytes b = bytes("\x89PNG\r\n\x1a\n");
  for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
  const Bytes fin = chunk_png("IEND", {});
  b.insert(b.end(), fin.begin(), fin.end());
  return b;
}

// Four-letter type, little-endian size of the unpadded data, the data, and a zero pad byte when
// the size is odd.
Bytes chunk_riff(const std::string& type, const Bytes& data) {
  Bytes b = bytes(type);
  le(b, data.size(), 4);
  b.insert(b.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) b.push_back(0);
  return b;
}
// Widths are stored minus one in 24 bits: 1920 is written as 1919 (7F 07 00).
Bytes vp8x(std::uint32_t w, std::uint32_t h) {
  Bytes d{0x0C, 0, 0, 0};  // EXIF and XMP flags
  le(d, w - 1, 3);
  le(d, h - 1, 3);
  return chunk_riff("VP8X", d);
}
// A key frame's header and the start of its data.
Bytes vp8(std::uint32_t w, std::uint32_t h) {
  // Three frame-tag bytes, the start code 9D 01 2A, then 16-bit width and height whose top two
  // scaling bits stay zero here.
  Bytes d{0x50, 0x02, 0x00, 0x9D, 0x01, 0x2A};
  le(d, w, 2);
  le(d, h, 2);
  le(d, 0, 8);
  return chunk_riff("VP8 ", d);
}
Bytes vp8l(std::uint32_t w, std::uint32_t h) {
  Bytes d{0x2F};
  // After the 0x2F signature, 14 bits of width minus one and 14 of height minus one: 16383 x 3
  // packs to 0x3FFE | (2 << 14) = 0xBFFE.
  le(d, (w - 1) | (h - 1) << 14, 4);
  le(d, 0, 6);
  return chunk_riff("VP8L", d);
}
Bytes webp(const std::vector<Bytes>& chunks) {
  // The RIFF size counts "WEBP" and the chunks, but not the first 8 bytes.
  Bytes corps = bytes("WEBP");
  for (const Bytes& c : chunks) corps.insert(corps.end(), c.begin(), c.end());
  Bytes b = bytes("RIFF");
  le(b, corps.size(), 4);
  b.insert(b.end(), corps.begin(), corps.end());
  return b;
}

Bytes avec_prefixe(Bytes tiff) {
  // The 6-byte "Exif\0\0" prefix of the JPEG segment; some files carry it in their eXIf or EXIF
  // chunk, and the readers must accept both forms.
  const Bytes prefixe = bytes(std::string("Exif\0\0", 6));
  tiff.insert(tiff.begin(), prefixe.begin(), prefixe.end());
  return tiff;
}

// These run each format's reader straight on bytes held in memory, without a file.
galerion::MetadonneesImage png_de(const Bytes& b) {
  return galerion::lire_metadonnees_png(galerion::ByteReader(b));
}
galerion::MetadonneesImage webp_de(const Bytes& b) {
  return galerion::lire_metadonnees_webp(galerion::ByteReader(b));
}
galerion::MetadonneesImage gif_de(const Bytes& b) {
  return galerion::lire_metadonnees_gif(galerion::ByteReader(b));
}

class ImageFile : public ::testing::Test {
 protected:
  fs::path write(const Bytes& b, const std::string& nom) {
    // Files go into a temporary directory held by the fixture, under the name each case gives.
    const fs::path p = dir_.chemin() / nom;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return p;
  }
  galerion::test::DossierTemporaire dir_;
};

// Title, comment and date from the Exif block, the XMP packet, the size: whatever the name.
TEST_F(ImageFile, ExifXmpEtTailleDeChaqueFormat) {
  // The same TIFF block in every file: the title, comment and date must come out whatever the
  // container and whatever the name. The PNG named .jpeg must be recognised by its content, and
  // 70000 does not fit in 16 bits.
  const Bytes tiff = galerion::test::tiff_de_la_plage();
  const struct {
    const char* nom;
    Bytes contenu;
    int largeur, hauteur;
  } cas[] = {
      {"capture.png",
       png({ihdr(640, 480), chunk_png("eXIf", tiff), itxt("XML:com.adobe.xmp", 0, k_xmp),
            chunk_png("IDAT", Bytes(50, 1))}),
       640, 480},
      // After the picture data, with the JPEG segment's prefix, and named .jpeg.
      {"capture.jpeg",
       png({ihdr(3, 70000), chunk_png("IDAT", Bytes(51, 1)), itxt("XML:com.adobe.xmp", 0, k_xmp),
            chunk_png("eXIf", avec_prefixe(tiff))}),
       3, 70000},
      {"a.webp",
       webp({vp8x(1920, 1080), vp8(1920, 1080), chunk_riff("EXIF", tiff),
             chunk_riff("XMP ", bytes(k_xmp))}),
       1920, 1080},
      {"b.webp",
       webp({vp8x(16383, 3), vp8l(16383, 3), chunk_riff("EXIF", avec_prefixe(tiff)),
             chunk_riff("XMP ", bytes(k_xmp + " "))}),
       16383, 3},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path p = write(c.contenu, c.nom);
    const auto props = galerion::ex_if(p.string());
    EXPECT_EQ(props.titre, "Plage");
    EXPECT_EQ(props.commentaire, "Coucher de soleil \u20AC");
    EXPECT_EQ(props.date, "2004:05:12 14:23:01");
    const auto head = galerion::LoadFileBytes(p.string());
    ASSERT_TRUE(head);
    // Only the first k_xmp.size() bytes are compared, because b.webp's packet has a space added.
    EXPECT_EQ(galerion::ReadCaptionSegments(head->bytes).XmpPacket.substr(0, k_xmp.size()), k_xmp);
    // Despite its name this is also expected to size PNG and WebP files.
    const auto taille = galerion::UprightSizeOfJpeg(p.string());
    ASSERT_TRUE(taille);
    EXPECT_EQ(taille->width, c.largeur);
    EXPECT_EQ(taille->height, c.hauteur);
  }
}

// Sizes from each header kind alone, turned by an Exif orientation of a quarter turn.
TEST_F(ImageFile, TailleDroite) {
  const struct {
    const char* nom;
    Bytes contenu;
    int largeur, hauteur;
  } cas[] = {
      {"simple.webp", webp({vp8(300, 200)}), 300, 200},
      {"sans_perte.webp", webp({vp8l(1, 16384)}), 1, 16384},
      {"tourne.png", png({ihdr(300, 200), chunk_png("eXIf", tiff_orientation(6))}), 200, 300},
      {"miroir.png", png({ihdr(300, 200), chunk_png("eXIf", tiff_orientation(2))}), 300, 200},
      {"tourne.webp", webp({vp8x(300, 200), chunk_riff("EXIF", tiff_orientation(8))}), 200, 300},
      {"anime.gif", bytes(std::string("GIF89a\x2C\x01\xC8\x00", 10) + std::string(20, '\0')), 300,
       200},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto taille = galerion::UprightSizeOfJpeg(write(c.contenu, c.nom).string());
    ASSERT_TRUE(taille);
    EXPECT_EQ(taille->width, c.largeur);
    EXPECT_EQ(taille->height, c.hauteur);
  }
}

// Chunks that lie about their length, a compressed or foreign iTXt, a file cut short: nothing
// is read from them, and what came before still is.
TEST(MetadonneesImages, MorceauxEndommages) {
  const Bytes tiff = tiff_orientation(6);
  Bytes coupe = png({ihdr(10, 20), chunk_png("eXIf", tiff)});
  // IEND is 12 bytes, so cutting 20 also removes the eXIf CRC and the last 4 bytes of its data.
  coupe.resize(coupe.size() - 20);
  Bytes menteur = png({ihdr(10, 20)});
  const Bytes faux = chunk_png("eXIf", tiff);
  // The eXIf chunk goes in before IEND, the file's last 12 bytes.
  menteur.insert(menteur.end() - 12, faux.begin(), faux.end());
  // The 8-byte signature and the 25-byte IHDR chunk put the eXIf length at 33; byte 36 is its low
  // byte, so the length becomes 255.
  menteur[8 + 25 + 3] = 0xFF;  // the eXIf length past the end
  const struct {
    const char* nom;
    galerion::MetadonneesImage m;
    std::size_t exif, xmp;
    std::uint32_t largeur;
  } cas[] = {
      {"PNG cut inside eXIf", png_de(coupe), 0, 0, 10},
      {"eXIf longer than the file", png_de(menteur), 0, 0, 10},
      {"compressed XMP", png_de(png({itxt("XML:com.adobe.xmp", 1, k_xmp)})), 0, 0, 0},
      {"other iTXt", png_de(png({itxt("Comment", 0, k_xmp)})), 0, 0, 0},
      {"iTXt without its NULs", png_de(png({chunk_png("iTXt", bytes("XML:com.adobe.xmp"))})), 0, 0,
       0},
      {"not a PNG", png_de(bytes("\x89PNX\r\n\x1a\n")), 0, 0, 0},
      {"WebP chunk past the end", webp_de([&] {
         Bytes b = webp({vp8(5, 6), chunk_riff("XMP ", bytes(k_xmp))});
         // Cutting 3 bytes leaves the XMP chunk shorter than its size field says.
         b.resize(b.size() - 3);
         return b;
       }()),
       0, 0, 5},
      {"VP8L without its signature", webp_de(webp({chunk_riff("VP8L", Bytes(10, 0))})), 0, 0, 0},
      {"RIFF of another form", webp_de(bytes(std::string("RIFF\4\0\0\0WAVE", 12))), 0, 0, 0},
      {"GIF header cut", gif_de(bytes("GIF89a\x01")), 0, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.m.exif.size(), c.exif);
    EXPECT_EQ(c.m.xmp.size(), c.xmp);
    EXPECT_EQ(c.m.largeur, c.largeur);
  }
}

}  // namespace
