// SPDX-License-Identifier: GPL-3.0-or-later
// The one JPEG segment walker under each reader's rules: the broken headers on which the rules
// part ways, every cut of a header, and the resizer's comment segment written and read back.
#include "exif/segments_jpeg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/exif/jpeg_builder.h"

namespace {

using galerion::ParcoursSegments;
using galerion::ReglesSegments;
using galerion::test::Bytes;
using galerion::test::segment;

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// "E0@2 C0@10 | image@20": each segment's marker and position, then how the walk ended.
std::string walk(const Bytes& bytes, ReglesSegments regles) {
  // The walker reads through a ByteReader over the bytes and follows only the rules passed in, so
  // one input can be compared under each rule set.
  ParcoursSegments parcours(galerion::ByteReader(bytes), regles);
  std::string out;
  char buf[32];
  // The loop ends when suivant gives an empty result, then the stop is reported as image data or
  // an end, with the position reached.
  while (const auto s = parcours.suivant()) {
    std::snprintf(buf, sizeof buf, "%02X@%llu ", s->marqueur,
                  static_cast<unsigned long long>(s->debut));
    out += buf;
  }
  out += parcours.sur_donnees_image() ? "| image@" : "| fin@";
  return out + std::to_string(parcours.position());
}

const Bytes k_soi = {0xFF, 0xD8};
const Bytes k_app0 = segment(0xE0, {'J', 'F', 'I', 'F'});  // at 2, ends at 10
const Bytes k_sof0 = segment(0xC0, {8, 0, 48, 0, 64, 1});  // 10 bytes

// The rule sets part ways here. With fill bytes, SOI (2) and APP0 (8) end at 10, a lone FF sits at
// 10, SOF0 runs 11 to 21, FF FF fills 21 to 23, and APP0 runs 23 to 31. The trame and cresizer
// rules step over the fill and list C0@11 and E0@23, while the EXIF and legendes rules treat
// offset 10 as image data.
TEST(SegmentsJpeg, EachReaderKeepsItsRulesOnBrokenHeaders) {
  const struct {
    const char* name;
    Bytes bytes;
    std::string exif, legendes, trame, cresizer;
  } cases[] = {
      {"whole header: the EXIF rules walk over the start of scan",
       galerion::test::jpeg({k_app0, k_sof0}), "E0@2 C0@10 DA@20 | image@29",
       "E0@2 C0@10 DA@20 | image@29", "E0@2 C0@10 | fin@20", "E0@2 C0@10 | fin@20"},
      {"fill bytes before a marker", concat({k_soi, k_app0, {0xFF}, k_sof0, {0xFF, 0xFF}, k_app0}),
       "E0@2 | image@10", "E0@2 | image@10", "E0@2 C0@11 E0@23 | fin@31",
       "E0@2 C0@11 E0@23 | fin@31"},
      {"length 0: the next marker is looked for in the length field",
       concat({k_soi, {0xFF, 0xE1, 0, 0}}), "E1@2 | image@4", "| fin@2", "| fin@2", "| fin@2"},
      {"length 1", concat({k_soi, {0xFF, 0xE1, 0, 1, 0}}), "E1@2 | image@5", "| fin@2", "| fin@2",
       "| fin@2"},
      {"a segment cut by the end of the bytes", concat({k_soi, k_app0, {0xFF, 0xE1, 0, 0x40, 1}}),
       "E0@2 E1@10 | fin@76", "E0@2 | fin@10", "E0@2 E1@10 | fin@76", "E0@2 | fin@10"},
      {"FF D8 and FF 00 where a marker should be",
       concat({k_soi, k_app0, {0xFF, 0xD8, 0, 4, 0, 0, 0xFF, 0x00, 0, 2}}), "E0@2 | image@10",
       "E0@2 | image@10", "E0@2 D8@10 00@16 | fin@20", "E0@2 D8@10 00@16 | fin@20"},
      {"the largest length as the last bytes", concat({k_soi, {0xFF, 0xE0, 0xFF, 0xFF}}),
       "E0@2 | fin@65539", "| fin@2", "E0@2 | fin@65539", "| fin@2"},
      {"end of image right after the start", concat({k_soi, {0xFF, 0xD9}}), "| image@2",
       "| image@2", "| fin@2", "| fin@2"},
      {"nothing after the start", k_soi, "| fin@2", "| fin@2", "| fin@2", "| fin@2"},
      {"a marker without its length", concat({k_soi, {0xFF, 0xE0, 0}}), "| fin@2", "| fin@2",
       "| fin@2", "| fin@2"},
  };
  // Every case is walked under all four rule sets, so a change to one set shows up as a mismatch
  // here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(walk(c.bytes, galerion::k_regles_exif), c.exif);
    EXPECT_EQ(walk(c.bytes, galerion::k_regles_legendes), c.legendes);
    EXPECT_EQ(walk(c.bytes, galerion::k_regles_trame), c.trame);
    EXPECT_EQ(walk(c.bytes, galerion::k_regles_cresizer), c.cresizer);
  }
}

// For each prefix of the file, the segments found must repeat the full walk's segments in order,
// with the same start and marker.
TEST(SegmentsJpeg, EveryCutGivesTheSegmentsBeforeIt) {
  const Bytes xmp = segment(0xE1, Bytes(40, 'x'));
  const Bytes comment = segment(0xFE, {'c', 'r', 'e', 's'});
  const Bytes whole = galerion::test::jpeg({k_app0, xmp, comment, k_sof0});
  const struct {
    const char* name;
    ReglesSegments regles;
    bool entier;
  } rules[] = {
      {"exif", galerion::k_regles_exif, false},
      {"legendes", galerion::k_regles_legendes, true},
      {"trame", galerion::k_regles_trame, false},
      {"cresizer", galerion::k_regles_cresizer, true},
  };
  for (const auto& r : rules) {
    SCOPED_TRACE(r.name);
    std::vector<galerion::SegmentJpeg> all;
    ParcoursSegments full(galerion::ByteReader(whole), r.regles);
    while (const auto s = full.suivant()) all.push_back(*s);
    // The four built segments (APP0, APP1, comment, SOF0) must all be found in the uncut file.
    ASSERT_GE(all.size(), 4u);
    // The loop runs from the empty prefix up to the whole file.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
      SCOPED_TRACE(n);
      const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
      ParcoursSegments parcours(galerion::ByteReader(cut), r.regles);
      std::size_t i = 0;
      while (const auto s = parcours.suivant()) {
        // A cut file must never yield a segment the whole file lacks.
        ASSERT_LT(i, all.size());
        EXPECT_EQ(s->debut, all[i].debut);
        EXPECT_EQ(s->marqueur, all[i].marqueur);
        // The length field was read from the bytes; the data only under whole-segment rules.
        EXPECT_LE(s->donnees(), n);
        // Only rules that demand whole segments promise that the segment's end lies within the
        // cut.
        if (r.entier) {
          EXPECT_LE(s->fin(), n);
        }
        ++i;
      }
      // Only the uncut file must give every segment.
      if (n == whole.size()) {
        EXPECT_EQ(i, all.size());
      }
    }
  }
}

TEST(SegmentsJpeg, SegmentsEnteteNeedsTheStartOfImage) {
  const Bytes jpeg = galerion::test::jpeg({k_app0, k_sof0});
  // The builder's start of scan is not counted, only the two header segments given.
  EXPECT_EQ(galerion::segments_entete(jpeg).size(), 2u);
  Bytes other = jpeg;
  // With D9 in place of D8 the bytes no longer open with a start of image, so no segment is given.
  other[1] = 0xD9;
  EXPECT_TRUE(galerion::segments_entete(other).empty());
  EXPECT_TRUE(galerion::segments_entete(Bytes{0xFF}).empty());
  EXPECT_TRUE(galerion::segments_entete(Bytes{}).empty());
}

// The new comment goes after the last APP0 at the front, or straight after SOI when there is none.
// For two APP0 segments that is 2 + 8 + 8 = 18.
TEST(SegmentsJpeg, CommentWrittenAfterApp0AndReadBack) {
  const Bytes app1 = segment(0xE1, {'a', 'b'});
  const Bytes old_comment = segment(0xFE, {'o', 'l', 'd'});
  const struct {
    const char* name;
    Bytes jpeg;
    std::size_t insertion;  // where the new segment is expected
  } cases[] = {
      {"two APP0 segments", galerion::test::jpeg({k_app0, k_app0, app1}), 18},
      {"no APP0", galerion::test::jpeg({app1, k_sof0}), 2},
      {"an older comment", galerion::test::jpeg({k_app0, old_comment}), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(galerion::premier_commentaire(c.jpeg), "cresizer v2");
    const Bytes out = galerion::avec_commentaire(c.jpeg, "cresizer v2");
    // The added bytes are a 2-byte marker, a 2-byte length and the 11 characters of the text.
    ASSERT_EQ(out.size(), c.jpeg.size() + 4 + 11);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.insertion)),
              Bytes(c.jpeg.begin(), c.jpeg.begin() + static_cast<long>(c.insertion)));
    // Everything after the 15 inserted bytes must be the input's own tail, unchanged.
    EXPECT_EQ(Bytes(out.begin() + static_cast<long>(c.insertion) + 15, out.end()),
              Bytes(c.jpeg.begin() + static_cast<long>(c.insertion), c.jpeg.end()));
    EXPECT_EQ(galerion::premier_commentaire(out), "cresizer v2");
  }
  // A text longer than a segment holds is cut to fit.
  const Bytes jpeg = galerion::test::jpeg({k_app0});
  const std::string long_text(70000, 'a');
  const Bytes out = galerion::avec_commentaire(jpeg, long_text);
  // The length field holds at most 65535, its own 2 bytes included, so 65533 characters are kept
  // and 65537 bytes are added with the marker.
  EXPECT_EQ(out.size(), jpeg.size() + 65535 + 2);
  EXPECT_EQ(galerion::premier_commentaire(out), std::string(65533, 'a'));
  // A comment cut by the end of the bytes is not read.
  const Bytes cut(out.begin(), out.begin() + 100);
  EXPECT_EQ(galerion::premier_commentaire(cut), std::nullopt);
}

}  // namespace
