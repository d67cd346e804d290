// SPDX-License-Identifier: GPL-3.0-or-later
// An iPhone photo of iOS 18 with a libheif too old for it: the reason names the package, and
// only then (a newer libheif, or another HEIC, keep the usual reasons).
#include "tools/cresizer/libheif_ancienne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Octets = std::vector<std::uint8_t>;

// Builds an ftyp box: a 4-byte big-endian size that counts itself, then "ftyp", the major brand,
// four zero bytes for the minor version, and the compatible brands. For ftyp("heic",
// "tmapheicmif1") the content is 4 + 4 + 4 + 12 = 24 bytes, so the size is 28.
Octets ftyp(const std::string& majeure, const std::string& compatibles) {
  const std::string contenu = "ftyp" + majeure + std::string(4, '\0') + compatibles;
  const auto taille = static_cast<std::uint32_t>(contenu.size() + 4);
  std::string b;
  // Most significant byte first: size 28 gives the bytes 0, 0, 0, 28.
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<char>(taille >> (8 * i)));
  b += contenu;
  return Octets(b.begin(), b.end());
}

// At most the first 64 bytes of the file; gcount shrinks the vector for a shorter file, and a file
// that cannot be opened gives an empty one.
Octets debut_de(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  Octets o(64);
  f.read(reinterpret_cast<char*>(o.data()), static_cast<std::streamsize>(o.size()));
  o.resize(static_cast<std::size_t>(f.gcount()));
  return o;
}

TEST(LibheifAncienne, RaisonSeulementPourUnePhotoTmapEtUneVersionAvant119) {
  const Octets ios18 = ftyp("heic", "tmapheicmif1");
  const Octets ios17 = ftyp("heic", "mif1heicMiHE");
  const struct {
    const char* cas;
    int majeur, mineur;
    Octets tete;
    bool raison;
  } cas[] = {
      {"iOS 18, libheif 1.15", 1, 15, ios18, true},
      {"iOS 18, libheif 1.18", 1, 18, ios18, true},
      {"iOS 18, libheif 1.19", 1, 19, ios18, false},
      {"iOS 18, libheif 2.0", 2, 0, ios18, false},
      {"iOS 17, libheif 1.15", 1, 15, ios17, false},
      {"tmap as the minor version's bytes is no brand", 1, 15,
       [] {
         Octets o = ftyp("heic", "mif1");
         const std::string tmap = "tmap";
         // Offsets 12 to 15 are the minor version field (4 size, 4 "ftyp", 4 major brand), so
         // "tmap" sits where a version goes and the only compatible brand is mif1.
         std::copy(tmap.begin(), tmap.end(), o.begin() + 12);
         return o;
       }(),
       false},
      {"a cut head", 1, 15, Octets(ios18.begin(), ios18.begin() + 20), false},
      {"no ftyp", 1, 15, Octets(32, 0), false},
  };
  // In "a cut head" the 20 bytes still hold "tmap" at offsets 16 to 19, but the declared size of
  // 28 runs past the end.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const auto r = cresizer::raison_libheif_ancienne(c.majeur, c.mineur, c.tete);
    EXPECT_EQ(r.has_value(), c.raison);
    if (r) {
      // Only cases with major version 1 give a reason, so "1." plus the minor number is the
      // installed version.
      EXPECT_NE(r->find("libheif installée (1." + std::to_string(c.mineur) + ")"),
                std::string::npos)
          << *r;
      EXPECT_NE(r->find("installez libheif1 1.19"), std::string::npos) << *r;
    }
  }
}

#ifdef GALERION_PHONE_SAMPLES
// Built only when the sample folder is given at compile time: one file carries the tmap brand, the
// other does not.
TEST(LibheifAncienne, LesVraisFichiersDIPhone) {
  const std::string dossier = GALERION_PHONE_SAMPLES;
  EXPECT_TRUE(cresizer::porte_marque_tmap(debut_de(dossier + "/5 thai_edited.heic")));
  EXPECT_FALSE(cresizer::porte_marque_tmap(debut_de(dossier + "/IMG_1309.HEIC")));
}
#endif

}  // namespace
