// SPDX-License-Identifier: GPL-3.0-or-later
// The one format sniffer: what the run, the caption window and the resizer are told of a file
// by its first bytes, beyond the video and HEIF brand tables of their own tests.
#include "exif/format_fichier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using galerion::FormatFichier;

// An ftyp box: major brand, version 0, compatible brands; `size` replaces its size field.
Bytes ftyp(const std::string& major, const std::string& compatible, std::uint32_t size = 0) {
  const std::string content = "ftyp" + major + std::string(4, '\0') + compatible;
  const std::uint32_t s = size != 0 ? size : static_cast<std::uint32_t>(content.size() + 4);
  std::string b;
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<char>(s >> (8 * i)));
  b += content;
  return Bytes(b.begin(), b.end());
}

TEST(FormatFichier, SoundStillPicturesAndBrandsPastTheBox) {
  const struct {
    const char* name;
    Bytes head;
    FormatFichier format;
  } cases[] = {
      {"M4A sound naming video brands", ftyp("M4A ", "M4A mp42isom"), FormatFichier::son},
      {"M4B audio book", ftyp("M4B ", "M4B isom"), FormatFichier::son},
      {"M4P protected sound", ftyp("M4P ", "mp42"), FormatFichier::son},
      {"sound named only among the compatible brands", ftyp("abcd", "M4A "), FormatFichier::autre},
      {"JPEG 2000 naming isom", ftyp("jp2 ", "isom"), FormatFichier::autre},
      {"AVIF naming a video brand", ftyp("avif", "mp42"), FormatFichier::avif},
      {"AVIF naming mif1, as they all do", ftyp("avif", "mif1miafMA1B"), FormatFichier::avif},
      {"AVIF sequence", ftyp("avis", "avifmsf1"), FormatFichier::avif},
      {"AVIF told by a compatible brand", ftyp("mif1", "avifmiaf"), FormatFichier::avif},
      {"HEIC naming avif too stays HEIF", ftyp("heic", "mif1avif"), FormatFichier::heif},
      {"HEIF wins over a video brand", ftyp("mp42", "isommif1"), FormatFichier::heif},
      {"a video brand past the box's own size", ftyp("abcd", "xxxxisom", 20), FormatFichier::autre},
      {"a HEIF brand past the box's own size", ftyp("abcd", "xxxxheic", 20), FormatFichier::autre},
      {"ftyp with a size field of 1", ftyp("isom", "", 1), FormatFichier::autre},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::format_fichier(c.head), c.format);
  }
}

// Pictures told by their signatures, never by a name; a signature cut short is none.
TEST(FormatFichier, SignaturesOfPngWebpAndGif) {
  const auto octets = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  using namespace std::string_view_literals;
  const struct {
    const char* name;
    Bytes head;
    FormatFichier format;
  } cases[] = {
      {"PNG", octets("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv), FormatFichier::png},
      {"PNG's signature mangled by a text transfer", octets("\x89PNG\n\x1a\n\0\0"sv),
       FormatFichier::autre},
      {"PNG's signature cut", octets("\x89PNG\r\n\x1a"sv), FormatFichier::autre},
      {"GIF 89a", octets("GIF89a\x10\0\x10\0"sv), FormatFichier::gif},
      {"GIF 87a", octets("GIF87a"sv), FormatFichier::gif},
      {"an unknown GIF version", octets("GIF88a\x10\0"sv), FormatFichier::autre},
      {"WebP", octets("RIFF\x24\0\0\0WEBPVP8 "sv), FormatFichier::webp},
      {"a WAV sound in RIFF", octets("RIFF\x24\0\0\0WAVEfmt "sv), FormatFichier::autre},
      {"RIFF cut before its form", octets("RIFF\x24\0\0\0WEB"sv), FormatFichier::autre},
      {"JPEG", octets("\xff\xd8\xff\xe0\0\x10JFIF"sv), FormatFichier::autre},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::format_fichier(c.head), c.format);
  }
}

TEST(FormatFichier, EveryCutOfAHead) {
  const Bytes head = ftyp("abcd", "xxxxyyyyiso5");
  for (std::size_t n = 0; n <= head.size(); ++n) {
    SCOPED_TRACE(n);
    const Bytes cut(head.begin(), head.begin() + static_cast<long>(n));
    // The video brand is the last one: only the whole box shows it.
    EXPECT_EQ(galerion::format_fichier(cut),
              n == head.size() ? FormatFichier::video : FormatFichier::autre);
  }
}

}  // namespace
