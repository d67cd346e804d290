// SPDX-License-Identifier: GPL-3.0-or-later
// The one box walker of the HEIF and video readers: box sizes a hostile file may hold (0, 1,
// 64-bit, smaller than a header, past the parent), boxes that overlap their parent, every cut of
// a file, and the budget that bounds the headers read.
#include "exif/boites_isobmff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using galerion::Boite;
using galerion::ByteReader;
using galerion::FourCc;
using galerion::ParcoursBoites;

// Big-endian numbers, written into a string: the boxes are built as text, then turned into bytes.
std::string be(std::uint64_t v, int n) {
  std::string b;
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<char>(v >> (8 * i)));
  return b;
}
Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes box(const std::string& type, const Bytes& content) {
  return bytes_of(be(content.size() + 8, 4) + type + std::string(content.begin(), content.end()));
}
// A header with the size field given as it is, and a 64-bit size when that field is 1.
Bytes header(std::uint32_t size, const std::string& type, std::uint64_t size64 = 0) {
  return bytes_of(be(size, 4) + type + (size == 1 ? be(size64, 8) : std::string()));
}
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// "moov@0+8..40": each box of the level between debut and fin, its content and end.
std::string children(const Bytes& bytes, std::uint64_t debut, std::uint64_t fin) {
  const ByteReader in(bytes);
  std::string out;
  ParcoursBoites(in).enfants(debut, fin, [&](const Boite& b) {
    const char type[] = {static_cast<char>(b.type >> 24), static_cast<char>(b.type >> 16),
                         static_cast<char>(b.type >> 8), static_cast<char>(b.type), 0};
    out += std::string(type) + "@" + std::to_string(b.debut) + "+" +
           std::to_string(b.contenu - b.debut) + ".." + std::to_string(b.fin) + " ";
    return true;
  });
  return out;
}

TEST(BoitesIsobmff, SizesAHostileFileMayHold) {
  const Bytes after = box("free", {});
  const struct {
    const char* name;
    Bytes bytes;
    std::uint64_t fin;
    std::string expected;
  } cases[] = {
      {"two boxes", concat({box("ftyp", Bytes(8, 'a')), after}), 24, "ftyp@0+8..16 free@16+8..24 "},
      {"size 0 runs to the parent's end", concat({header(0, "mdat"), Bytes(12, 0)}), 20,
       "mdat@0+8..20 "},
      {"size 1: a 64-bit size follows", concat({header(1, "mdat", 20), Bytes(4, 0), after}), 28,
       "mdat@0+16..20 free@20+8..28 "},
      {"64-bit size past the parent", concat({header(1, "mdat", 1ULL << 40), Bytes(4, 0)}), 20, ""},
      {"64-bit size smaller than its header", concat({header(1, "mdat", 15), Bytes(4, 0)}), 20, ""},
      {"the largest 64-bit size after another box", concat({after, header(1, "mdat", UINT64_MAX)}),
       UINT64_MAX, "free@0+8..8 "},
      {"size smaller than a header", concat({header(7, "free"), after}), 16, ""},
      {"a box past its parent stops the level", concat({after, header(40, "moov"), after}), 24,
       "free@0+8..8 "},
      {"a box ending exactly at the parent's end", concat({after, box("udta", {1, 2})}), 18,
       "free@0+8..8 udta@8+8..18 "},
      {"a header cut in its size field", Bytes{0, 0, 0}, 3, ""},
      {"a 64-bit size cut short", Bytes{0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 0, 0, 0}, 14, ""},
      {"a size past the bytes is for the parent to judge", header(4096, "moov"), 8192,
       "moov@0+8..4096 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(children(c.bytes, 0, c.fin), c.expected);
  }
}

TEST(BoitesIsobmff, ChildrenStayInsideTheirParentAtEveryCut) {
  const Bytes trak = box("trak", concat({box("tkhd", Bytes(20, 1)), box("mdia", Bytes(9, 2))}));
  const Bytes whole =
      concat({box("ftyp", Bytes(8, 'i')), box("moov", concat({box("mvhd", Bytes(12, 3)), trak})),
              box("mdat", Bytes(30, 4))});
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
    const ByteReader in(cut);
    ParcoursBoites parcours(in);
    std::uint64_t last_end = 0;
    // Each level in order, nested levels within their parent, whatever the cut leaves.
    std::function<void(std::uint64_t, std::uint64_t)> level = [&](std::uint64_t debut,
                                                                  std::uint64_t fin) {
      std::uint64_t previous = debut;
      parcours.enfants(debut, fin, [&](const Boite& b) {
        EXPECT_EQ(b.debut, previous);
        EXPECT_GT(b.fin, b.debut);
        EXPECT_LE(b.fin, fin);
        previous = b.fin;
        last_end = std::max(last_end, b.fin);
        if (b.type == FourCc("moov") || b.type == FourCc("trak")) level(b.contenu, b.fin);
        return true;
      });
    };
    level(0, in.size());
    EXPECT_LE(last_end, n);
    if (n == whole.size()) {
      EXPECT_EQ(last_end, n);
    }
  }
}

// A source that counts the bytes asked for.
class Counting final : public galerion::SourceOctets {
 public:
  explicit Counting(const Bytes& b) : in_(b) {}
  std::uint64_t size() const override { return in_.size(); }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const override {
    ++reads;
    return in_.Read(offset, n);
  }
  mutable int reads = 0;

 private:
  ByteReader in_;
};

TEST(BoitesIsobmff, BudgetBoundsTheHeadersReadInAll) {
  // 1000 empty boxes inside one parent: the budget counts nested walks too.
  Bytes many;
  for (int i = 0; i < 1000; ++i) many = concat({many, box("free", {})});
  const Bytes file = box("moov", many);
  const Counting source(file);
  ParcoursBoites parcours(source, 100);
  int seen = 0;
  parcours.enfants(0, source.size(), [&](const Boite& moov) {
    parcours.enfants(moov.contenu, moov.fin, [&](const Boite&) { return ++seen > 0; });
    return true;
  });
  EXPECT_EQ(seen, 99);
  EXPECT_EQ(source.reads, 100);
  // A walk that stops reads no further header.
  const Counting again(file);
  ParcoursBoites(again).enfants(8, again.size(), [](const Boite&) { return false; });
  EXPECT_EQ(again.reads, 1);
}

TEST(BoitesIsobmff, ContentIsReadOnlyWithinItsBounds) {
  const Bytes file = concat({box("udta", Bytes{1, 2, 3, 4, 5}), box("free", {})});
  const ByteReader in(file);
  const ParcoursBoites parcours(in);
  const auto udta = galerion::lire_boite(in, 0, in.size());
  ASSERT_TRUE(udta);
  // A header at or after its parent's end is none, however the subtraction would wrap.
  EXPECT_FALSE(galerion::lire_boite(in, 13, 13));
  EXPECT_FALSE(galerion::lire_boite(in, 13, 5));
  EXPECT_EQ(parcours.contenu(*udta, 5), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_TRUE(parcours.contenu(*udta, 4).empty());
  EXPECT_EQ(parcours.debut_contenu(*udta, 2), (Bytes{1, 2}));
  EXPECT_EQ(parcours.debut_contenu(*udta, 64), (Bytes{1, 2, 3, 4, 5}));
  // A box whose end lies past the bytes held gives what there is.
  const Boite beyond{FourCc("mdat"), 0, 8, 1ULL << 40};
  EXPECT_TRUE(parcours.contenu(beyond, 1 << 20).empty());
  EXPECT_EQ(parcours.debut_contenu(beyond, 1 << 20).size(), file.size() - 8);
}

}  // namespace
