// SPDX-License-Identifier: GPL-3.0-or-later
// The EXIF and XMP items of HEIF files reach the JPEG readers: hand-made files for each layout
// of the item tables that phones and tools write, and for the faults a hostile file holds.
#include "exif/heif_metadata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/jpeg_captions.h"
#include "exif/proprietes_exif.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/exif/jpeg_builder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, most significant first; n of 0 writes nothing, which is how a
// base_size of 0 leaves out the base offset. For example, be(b, 0x0102, 2) appends 01 02.
void be(Bytes& b, std::uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
// The 32-bit size counts the 8-byte header as well as the content, so an empty box is 8.
Bytes box(const std::string& type, const Bytes& content) {
  Bytes b;
  be(b, content.size() + 8, 4);
  text(b, type);
  b.insert(b.end(), content.begin(), content.end());
  return b;
}
// Prefixes a FullBox's version and three zero flag bytes to the content.
Bytes full(std::uint8_t version, Bytes content) {
  content.insert(content.begin(), {version, 0, 0, 0});
  return content;
}

// A HEIC whose primary item 1 has the properties of the 'ipco' content `ipco`, associated
// by the 'ipma' content `ipma`.
Bytes heic_a_proprietes(const Bytes& ipco, const Bytes& ipma) {
  // ipco and ipma are siblings inside iprp; meta's own content starts with four zero bytes of
  // version and flags.
  Bytes iprp = box("ipco", ipco);
  const Bytes ipma_box = box("ipma", ipma);
  iprp.insert(iprp.end(), ipma_box.begin(), ipma_box.end());
  Bytes meta{0, 0, 0, 0};
  // pitm content: version and flags 0, then the primary item id 1 in 16 bits.
  for (const Bytes& b : {box("pitm", Bytes{0, 0, 0, 0, 0, 1}), box("iprp", iprp)}) {
    meta.insert(meta.end(), b.begin(), b.end());
  }
  // An ftyp with major brand heic, minor version 0 and no compatible brands.
  Bytes file = box("ftyp", Bytes{'h', 'e', 'i', 'c', 0, 0, 0, 0});
  const Bytes meta_box = box("meta", meta);
  file.insert(file.end(), meta_box.begin(), meta_box.end());
  return file;
}

// The defaults describe a well-formed file; each case overrides only the fields it tests, with
// designated initializers.
struct Layout {
  const char* name;
  std::string major = "heic";
  int iloc_version = 0;
  int infe_version = 2;
  unsigned offset_size = 4;
  unsigned base_size = 0;
  int extents = 1;                 // the Exif item split in this many pieces
  int method = 0;                  // construction method (1: in idat, not read)
  std::uint64_t offset_shift = 0;  // added to every offset written (a lie)
  std::uint64_t length_extra = 0;  // added to the first extent's length (a lie)
  std::uint32_t tiff_skip = 6;     // the Exif item's own offset field
  bool offset_field = true;        // false: the item begins with what the field would skip
  bool meta_last = false;          // meta after mdat, as some phones write it
  std::size_t media = 0;           // picture bytes in mdat after the metadata
  std::size_t cut = 0;             // bytes removed from the end of the file
};

// ftyp, meta (iinf, iloc), mdat holding [skip][Exif\0\0 or nothing][TIFF] and an XMP packet.
Bytes heif(const Layout& l, const Bytes& tiff, const std::string& xmp) {
  // The Exif item: an optional 4-byte offset field holding tiff_skip, then the "Exif\0\0" prefix
  // only when tiff_skip is 6, then the TIFF block. So tiff_skip 0 gives a bare TIFF header, and a
  // large tiff_skip points past the item.
  Bytes exif;
  if (l.offset_field) be(exif, l.tiff_skip, 4);
  if (l.tiff_skip == 6) text(exif, std::string("Exif\0\0", 6));
  exif.insert(exif.end(), tiff.begin(), tiff.end());

  // mif1 and heic are always among the compatible brands, so a major brand such as MiHE still
  // yields a HEIF file.
  Bytes ftyp;
  text(ftyp, l.major);
  be(ftyp, 0, 4);
  text(ftyp, "mif1heic");
  ftyp = box("ftyp", ftyp);

  // infe version 2 stores 16-bit item ids, and version 3 stores 32-bit ones.
  const int id_size = l.infe_version == 2 ? 2 : 4;
  auto infe = [&](std::uint32_t id, const std::string& type, const std::string& mime) {
    Bytes c;
    // Item id, a zero protection index, the four-letter item type and an empty name; only the XMP
    // item, of type mime, adds a content type.
    be(c, id, id_size);
    be(c, 0, 2);
    text(c, type);
    c.push_back(0);  // empty name
    if (!mime.empty()) {
      text(c, mime);
      c.push_back(0);
    }
    return box("infe", full(static_cast<std::uint8_t>(l.infe_version), c));
  };
  Bytes iinf_c;
  // Three entries, counted in 16 bits as iinf version 0 requires: the picture (1), Exif (7) and
  // XMP (9).
  be(iinf_c, 3, 2);
  for (const Bytes& e :
       {infe(1, "hvc1", ""), infe(7, "Exif", ""), infe(9, "mime", "application/rdf+xml")}) {
    iinf_c.insert(iinf_c.end(), e.begin(), e.end());
  }
  const Bytes iinf = box("iinf", full(0, iinf_c));

  // iloc's size does not depend on the offsets: built twice, the second time with them.
  auto iloc = [&](std::uint64_t mdat_data) {
    Bytes c;
    // The offset and length sizes share one byte, each taking a nibble and given the same value;
    // the next byte holds base_size in its high nibble.
    c.push_back(static_cast<std::uint8_t>(l.offset_size << 4 | l.offset_size));
    c.push_back(static_cast<std::uint8_t>(l.base_size << 4));
    // The item count, like each item id, is 16 bits before iloc version 2 and 32 bits from it.
    be(c, 2, l.iloc_version < 2 ? 2 : 4);
    auto item = [&](std::uint32_t id, std::uint64_t at, std::uint64_t length, int pieces,
                    int method) {
      be(c, id, l.iloc_version < 2 ? 2 : 4);
      // Only versions 1 and 2 carry a construction method; method 1 places the data in idat, which
      // the case expects not to be read.
      if (l.iloc_version >= 1) be(c, static_cast<std::uint64_t>(method), 2);
      be(c, 0, 2);
      // With a base offset, the base is the item's start and each extent offset is relative to it;
      // without one, extent offsets are absolute.
      const std::uint64_t base = l.base_size != 0 ? at : 0;
      be(c, base, static_cast<int>(l.base_size));
      be(c, static_cast<std::uint64_t>(pieces), 2);
      // Pieces are of equal length, and the last takes the remainder: 100 bytes in 3 pieces give
      // 33, 33 and 34.
      const std::uint64_t piece = length / static_cast<std::uint64_t>(pieces);
      for (int p = 0; p < pieces; ++p) {
        const std::uint64_t from = static_cast<std::uint64_t>(p) * piece;
        const std::uint64_t n = p + 1 == pieces ? length - from : piece;
        be(c, (base != 0 ? from : at + from) + l.offset_shift, static_cast<int>(l.offset_size));
        be(c, n + (p == 0 ? l.length_extra : 0), static_cast<int>(l.offset_size));
      }
    };
    // The Exif item opens mdat's data and the XMP packet follows it directly, as one extent.
    item(7, mdat_data, exif.size(), l.extents, l.method);
    item(9, mdat_data + exif.size(), xmp.size(), 1, 0);
    return box("iloc", full(static_cast<std::uint8_t>(l.iloc_version), c));
  };
  auto meta = [&](const Bytes& iloc_box) {
    Bytes c = iinf;
    c.insert(c.end(), iloc_box.begin(), iloc_box.end());
    return box("meta", full(0, c));
  };
  // Start of mdat's data: ftyp, then meta when it comes first, then mdat's 8-byte header. meta is
  // measured with a dummy iloc(0), which has the same size.
  const std::uint64_t mdat_data = ftyp.size() + (l.meta_last ? 0 : meta(iloc(0)).size()) + 8;
  Bytes mdat_c = exif;
  text(mdat_c, xmp);
  // Filler bytes after the metadata, which push a trailing meta far from the start of the file.
  mdat_c.resize(mdat_c.size() + l.media, 0x5A);
  Bytes file = ftyp;
  const Bytes meta_box = meta(iloc(mdat_data)), mdat_box = box("mdat", mdat_c);
  for (const Bytes* b :
       l.meta_last ? std::vector{&mdat_box, &meta_box} : std::vector{&meta_box, &mdat_box}) {
    file.insert(file.end(), b->begin(), b->end());
  }
  // The cut is capped at the file's size, so a large one leaves an empty file rather than
  // wrapping.
  file.resize(file.size() - std::min(l.cut, file.size()));
  return file;
}

// Writes each case's bytes to its own numbered .heic file in a temporary folder that the fixture
// holds.
class HeifFile : public ::testing::Test {
 protected:
  fs::path write(const Bytes& b) {
    const fs::path p = dossier_ / ("photo-" + std::to_string(n_++) + ".heic");
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return p;
  }
  galerion::test::DossierTemporaire dossier_;
  int n_ = 0;
};

const std::string k_xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>titre</x:xmpmeta>";

// For every layout, ex_if must find title, comment and date, and ReadCaptionSegments must find the
// XMP packet in the bytes that LoadFileBytes returns.
TEST_F(HeifFile, ExifAndXmpOfEveryTableLayout) {
  // A case is a Layout with a name plus the fields that differ from the defaults.
  const Layout cases[] = {
      {"iloc v0, Exif prefix"},
      {.name = "iloc v1, base offsets, three extents",
       .iloc_version = 1,
       .base_size = 4,
       .extents = 3},
      {.name = "iloc v2, 32-bit ids, 8-byte offsets",
       .iloc_version = 2,
       .infe_version = 3,
       .offset_size = 8},
      {.name = "no Exif prefix before the TIFF header", .tiff_skip = 0},
      {.name = "no offset field, Exif prefix", .offset_field = false},
      {.name = "no offset field, bare TIFF header", .tiff_skip = 0, .offset_field = false},
      {.name = "meta after 1 MiB of media data", .meta_last = true, .media = 1 << 20},
      {.name = "meta after mdat, no offset field",
       .tiff_skip = 0,
       .offset_field = false,
       .meta_last = true,
       .media = 20000},
      {.name = "HEIF brand among the compatible ones", .major = "MiHE"},
      {.name = "AVIF, whose items are laid out as HEIF's", .major = "avif"},
  };
  const Bytes tiff = galerion::test::tiff_de_la_plage();
  for (const Layout& l : cases) {
    SCOPED_TRACE(l.name);
    const fs::path p = write(heif(l, tiff, k_xmp));
    const auto props = galerion::ex_if(p.string());
    EXPECT_EQ(props.titre, "Plage");
    EXPECT_EQ(props.commentaire, "Coucher de soleil \u20AC");
    EXPECT_EQ(props.date, "2004:05:12 14:23:01");
    const auto head = galerion::LoadFileBytes(p.string());
    ASSERT_TRUE(head);
    EXPECT_EQ(galerion::ReadCaptionSegments(head->bytes).XmpPacket, k_xmp);
  }
}

// Each lying or truncated table must give empty properties, and ex_if must return normally.
TEST_F(HeifFile, DamagedTablesGiveNoMetadataAndNoCrash) {
  const Bytes tiff = galerion::test::tiff_de_la_plage();
  const Layout cases[] = {
      {.name = "offsets past the end of the file", .offset_shift = 1'000'000},
      {.name = "offsets that overflow", .offset_size = 8, .offset_shift = ~0ULL - 10},
      {.name = "an extent longer than the file", .offset_size = 8, .length_extra = 0xFFFFFFF0},
      {.name = "Exif item stored in idat", .iloc_version = 1, .method = 1},
      {.name = "TIFF offset past the item", .tiff_skip = 0x7FFFFFFF},
      {.name = "file cut inside the item", .cut = 40 + k_xmp.size()},
      {.name = "file cut inside meta", .cut = 400 + k_xmp.size()},
  };
  for (const Layout& l : cases) {
    SCOPED_TRACE(l.name);
    const fs::path p = write(heif(l, tiff, ""));
    const auto props = galerion::ex_if(p.string());
    EXPECT_EQ(props.titre, "");
    EXPECT_EQ(props.date, "");
  }
}

// True for a heic or heix major brand, or mif1 among the compatible brands; false for film brands.
// An ftyp whose size field exceeds the bytes still counts when its brand is present.
TEST(HeifBrands, OnlyHeifStillImagesAreHeif) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool heif;
  };
  auto ftyp = [](const std::string& major, const std::string& compatible) {
    Bytes c;
    text(c, major);
    be(c, 0, 4);
    text(c, compatible);
    return box("ftyp", c);
  };
  const Case cases[] = {
      {"heic", ftyp("heic", "mif1heic"), true},
      {"heix", ftyp("heix", ""), true},
      {"mif1 only in the list", ftyp("MiHE", "MiPrmif1"), true},
      {"QuickTime film", ftyp("qt  ", "qt  "), false},
      {"MP4 film", ftyp("isom", "isomiso2avc1mp41"), false},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1}, false},
      {"ftyp too short", {0, 0, 0, 8, 'f', 't', 'y', 'p'}, false},
      {"ftyp size beyond the bytes", {0, 0, 0, 200, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}, true},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::IsHeif(c.bytes), c.heif);
  }
}

// With a quarter turn (irot 1 or 3), width and height swap; a half turn keeps them. Properties
// tied to item 2 give {0, 0}, since item 1 is primary.
TEST(HeifBoxes, UprightSizeFromIspeAndIrot) {
  struct Case {
    const char* name;
    std::uint8_t angle;  // irot, x 90° anticlockwise
    std::uint32_t item;  // the item the properties belong to (1 is primary)
    bool wide;           // 16-bit associations
    galerion::HeifSize size;
  } cases[] = {
      {"no turn", 0, 1, false, {4000, 3000}},
      {"quarter turn", 3, 1, false, {3000, 4000}},
      {"half turn", 2, 1, true, {4000, 3000}},
      {"quarter turn, 16-bit associations", 1, 1, true, {3000, 4000}},
      {"properties of another item", 1, 2, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes ispe{0, 0, 0, 0};
    be(ispe, 4000, 4);
    be(ispe, 3000, 4);
    Bytes ipco = box("ispe", ispe);
    const Bytes irot = box("irot", Bytes{c.angle});
    ipco.insert(ipco.end(), irot.begin(), irot.end());
    // ipma: version 0, flags 1 for 16-bit associations, one entry as 32 bits, a 16-bit item id,
    // two associations. Then ispe (index 1) and irot (index 2) are written, with the essential bit
    // 0x80 or 0x8000.
    Bytes ipma{0, 0, 0, static_cast<std::uint8_t>(c.wide ? 1 : 0)};
    be(ipma, 1, 4);
    be(ipma, c.item, 2);
    ipma.push_back(2);
    for (std::uint64_t index : {1, 2}) be(ipma, index | (c.wide ? 0x8000 : 0x80), c.wide ? 2 : 1);
    const Bytes file = heic_a_proprietes(ipco, ipma);
    const galerion::HeifSize got = galerion::HeifUprightSize(file);
    EXPECT_EQ(got.width, c.size.width);
    EXPECT_EQ(got.height, c.size.height);
    // Cut anywhere, the tables give a size or nothing, and are never read past their end.
    for (std::size_t n = 0; n < file.size(); ++n) {
      const galerion::HeifSize part =
          galerion::HeifUprightSize(std::span<const std::uint8_t>(file.data(), n));
      EXPECT_TRUE(part.width == 0 || part.width == c.size.width) << n;
    }
  }
}

// clap holds width and height as numerator/denominator pairs, then zero offsets as 0/1. Sides
// round half up: 7001/2 gives 3501, and 3999/2 gives 2000. A side larger than the picture is
// capped, and a zero denominator leaves the size as it was.
TEST(HeifBoxes, UprightSizeIsTheCleanAperture) {
  // ispe 4000 x 3000, then the properties in the order given; clap's sides are rationals.
  struct Case {
    const char* name;
    std::vector<std::string> order;  // "irot" (a quarter turn), "clap"
    std::uint32_t wn, wd, hn, hd;
    galerion::HeifSize size;
  } cases[] = {
      {"cropped", {"clap"}, 3001, 1, 1999, 1, {3001, 1999}},
      {"rounded half up", {"clap"}, 7001, 2, 3999, 2, {3501, 2000}},
      {"cropped, then turned", {"clap", "irot"}, 3001, 1, 1999, 1, {1999, 3001}},
      {"turned, then cropped: sides of the turned picture",
       {"irot", "clap"},
       1999,
       1,
       3001,
       1,
       {1999, 3001}},
      {"no larger than the picture", {"clap"}, 5000, 1, 3000, 1, {4000, 3000}},
      {"zero denominator: ignored", {"clap"}, 3001, 0, 1999, 1, {4000, 3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes ispe{0, 0, 0, 0};
    be(ispe, 4000, 4);
    be(ispe, 3000, 4);
    Bytes ipco = box("ispe", ispe);
    Bytes ipma{0, 0, 0, 0};
    be(ipma, 1, 4);
    be(ipma, 1, 2);
    ipma.push_back(static_cast<std::uint8_t>(1 + c.order.size()));
    // Index 1 (ispe) marked essential; each property from order then takes indexes 2, 3 in turn.
    ipma.push_back(0x81);
    std::uint8_t index = 1;
    for (const std::string& p : c.order) {
      Bytes b;
      if (p == "irot") {
        b = box("irot", Bytes{1});
      } else {
        Bytes clap;
        for (std::uint32_t v : {c.wn, c.wd, c.hn, c.hd, 0u, 1u, 0u, 1u}) be(clap, v, 4);
        b = box("clap", clap);
      }
      ipco.insert(ipco.end(), b.begin(), b.end());
      ipma.push_back(static_cast<std::uint8_t>(0x80 | ++index));
    }
    const Bytes file = heic_a_proprietes(ipco, ipma);
    const galerion::HeifSize got = galerion::HeifUprightSize(file);
    EXPECT_EQ(got.width, c.size.width);
    EXPECT_EQ(got.height, c.size.height);
  }
}

TEST(HeifBoxes, MalformedBoxesEndTheWalk) {
  // A meta box whose children claim sizes of 0 (to the end), 1 with a huge 64-bit size, and
  // less than their own header: nothing found, and the walks end.
  Bytes file = box("ftyp", Bytes{'h', 'e', 'i', 'c', 0, 0, 0, 0});
  Bytes meta_c{0, 0, 0, 0};
  for (const Bytes& child :
       {Bytes{0, 0, 0, 4, 'i', 'i', 'n', 'f'},
        Bytes{0, 0, 0, 1, 'i', 'l', 'o', 'c', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        Bytes{0, 0, 0, 0, 'i', 'l', 'o', 'c'}}) {
    Bytes m = meta_c;
    m.insert(m.end(), child.begin(), child.end());
    Bytes f = file;
    const Bytes meta = box("meta", m);
    f.insert(f.end(), meta.begin(), meta.end());
    const auto items = galerion::FindHeifMetadata(f);
    EXPECT_TRUE(items.exif.empty());
    EXPECT_TRUE(items.xmp.empty());
    const galerion::ByteReader source(f);
    // The 16-byte ftyp comes first, so from byte 16 to the end is exactly the meta box; the walk
    // returns it whole, however bad its children are.
    EXPECT_EQ(galerion::HeifMetaBox(source, 1 << 20), Bytes(f.begin() + 16, f.end()));
  }
}

// HeifMetaBox returns the whole meta box, or nothing when meta is larger than max, cut short,
// absent, or lies behind more boxes than the walk will read.
TEST(HeifBoxes, MetaBoxFoundWhereverItLiesWithinItsBounds) {
  const Bytes ftyp = box("ftyp", Bytes{'h', 'e', 'i', 'c', 0, 0, 0, 0});
  const Bytes mdat = box("mdat", Bytes(40000, 0x5A));
  const Bytes meta = box("meta", Bytes{0, 0, 0, 0, 0, 0, 0, 8, 'i', 'i', 'n', 'f'});
  auto join = [](std::initializer_list<const Bytes*> parts) {
    Bytes f;
    for (const Bytes* p : parts) f.insert(f.end(), p->begin(), p->end());
    return f;
  };
  // A run of empty 'free' boxes longer than the walk may read before meta.
  Bytes frees;
  // 2000 empty 'free' boxes of 8 bytes each.
  for (int i = 0; i < 2000; ++i)
    text(frees, std::string("\0\0\0\x08"
                            "free",
                            8));
  struct Case {
    const char* name;
    Bytes file;
    std::uint64_t max;
    bool found;
  } cases[] = {
      {"first", join({&ftyp, &meta, &mdat}), 1 << 20, true},
      {"after the media data", join({&ftyp, &mdat, &meta}), 1 << 20, true},
      {"longer than allowed", join({&ftyp, &mdat, &meta}), 10, false},
      {"none", join({&ftyp, &mdat}), 1 << 20, false},
      {"cut inside it",
       [&] {
         Bytes f = join({&ftyp, &mdat, &meta});
         f.pop_back();
         return f;
       }(),
       1 << 20, false},
      {"behind too many boxes", join({&ftyp, &frees, &meta}), 1 << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const galerion::ByteReader source(c.file);
    EXPECT_EQ(galerion::HeifMetaBox(source, c.max), c.found ? meta : Bytes());
  }
}

// Samsung phones write the item tables after the picture: the date and size are still read.
TEST(HeifTelephones, MetaApresLesDonneesDImage) {
  // Skipped when the phone sample is not present.
  const std::string chemin = GALERION_PHONE_SAMPLES "/Issue 487.heic";
  if (!fs::exists(chemin)) GTEST_SKIP() << chemin;
  EXPECT_EQ(galerion::ex_if(chemin).date, "2020:06:30 11:27:59");
  const auto head = galerion::LoadFileBytes(chemin);
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->heif);
  // irot turns the 4032 x 3024 picture by a quarter.
  EXPECT_EQ(head->heif_width, 3024u);
  EXPECT_EQ(head->heif_height, 4032u);
}

}  // namespace
