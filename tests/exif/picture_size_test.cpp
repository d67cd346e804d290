// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/picture_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace galerion {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A segment: marker, big-endian length (counting itself), data.
Bytes segment(std::uint8_t marker, const Bytes& data) {
  // The length counts its own two bytes: 9 data bytes give 00 0B.
  const std::size_t n = data.size() + 2;
  Bytes s{0xFF, marker, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n & 0xFF)};
  for (const std::uint8_t o : data) s.push_back(o);
  return s;
}

// Frame header data: precision 8, height, width, one component.
Bytes sof(int largeur, int hauteur) {
  // Precision 8, height then width high byte first, one component with id 1, sampling 0x11 and
  // quantisation table 0.
  return {8,
          static_cast<std::uint8_t>(hauteur >> 8),
          static_cast<std::uint8_t>(hauteur & 0xFF),
          static_cast<std::uint8_t>(largeur >> 8),
          static_cast<std::uint8_t>(largeur & 0xFF),
          1,
          1,
          0x11,
          0};
}

// Joins the parts in order into one byte vector.
Bytes joindre(std::initializer_list<Bytes> parties) {
  Bytes b;
  for (const auto& p : parties) {
    for (const std::uint8_t o : p) b.push_back(o);
  }
  return b;
}

const Bytes soi{0xFF, 0xD8};

TEST(TailleImage, EnTeteDeTrame) {
  const Bytes app0 = segment(0xE0, Bytes(14, 'J'));
  const Bytes dht = segment(0xC4, Bytes(20, 0));  // C4 is a table, not a frame
  const Bytes sos = segment(0xDA, Bytes(8, 0));
  struct Cas {
    const char* nom;
    Bytes octets;
    std::optional<PictureSize> attendu;
  } cas[] = {
      {"base", joindre({soi, app0, segment(0xC0, sof(1600, 1067)), sos}), PictureSize{1600, 1067}},
      {"progressif apres une table", joindre({soi, dht, segment(0xC2, sof(33, 4000)), sos}),
       PictureSize{33, 4000}},
      {"octets de remplissage", joindre({soi, {0xFF, 0xFF}, segment(0xC1, sof(7, 9))}),
       PictureSize{7, 9}},
      {"image sans trame avant les donnees", joindre({soi, app0, sos, segment(0xC0, sof(5, 5))}),
       std::nullopt},
      {"hauteur nulle", joindre({soi, segment(0xC0, sof(10, 0))}), std::nullopt},
      // A frame header whose length says 11 bytes, cut after the precision and half the height.
      {"trame coupee", joindre({soi, {0xFF, 0xC0, 0x00, 0x0B, 8, 0x01}}), std::nullopt},
      {"longueur qui sort du fichier", joindre({soi, {0xFF, 0xE1, 0xFF, 0xF0, 1, 2}}),
       std::nullopt},
      {"pas un JPEG", Bytes{0x89, 'P', 'N', 'G'}, std::nullopt},
      {"vide", Bytes{}, std::nullopt},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    // StoredSizeFromJpeg gives the frame's size as stored, with no turn applied.
    EXPECT_EQ(StoredSizeFromJpeg(k.octets), k.attendu);
  }
}

TEST(TailleImage, PhotosRedresseesParLOrientation) {
  const std::string dossier = GALERION_SAMPLE_PHOTOS;
  struct Cas {
    const char* fichier;
    PictureSize attendu;
  } cas[] = {
      {"aurore.jpg", {1600, 1067}},
      {"phare.jpg", {1600, 2400}},     // stored 2400 x 1600, Orientation 6
      {"IMGP0108.JPG", {1600, 2400}},  // Orientation 8
      {"IMGP0106.JPG", {1600, 1067}},  // no EXIF block
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.fichier);
    // The upright size swaps the stored sides for orientations 6 and 8.
    EXPECT_EQ(UprightSizeOfJpeg(dossier + "/" + k.fichier), k.attendu);
  }
  // A file that cannot be opened gives no size.
  EXPECT_EQ(UprightSizeOfJpeg(dossier + "/absente.jpg"), std::nullopt);
}

}  // namespace
}  // namespace galerion
