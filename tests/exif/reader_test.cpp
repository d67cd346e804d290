// SPDX-License-Identifier: GPL-3.0-or-later
// The reader on hand-made files: both byte orders, the segment scan, the thumbnail, and the
// faults a real file rarely shows (truncation, offsets past the end, loops, bad types).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exif/EXIF_Read.h"
#include "exif/EXIF_Utils.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/exif/jpeg_builder.h"

namespace {

namespace fs = std::filesystem;
using galerion::ExifData;
using galerion::ExifDirectory;
using galerion::ExifTag;
using galerion::test::Bytes;
using galerion::test::Entry;
using galerion::test::le16;
using galerion::test::le32;
using galerion::test::TiffBlock;

// Joins the parts in order.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A sample EXIF block: IFD0 at 8 (with the Exif and GPS pointers), Exif at 200 (with the
// Interop pointer), Interop at 240, GPS at 270, IFD1 at 310 and a 16-byte thumbnail at 400.
struct Sample {
  // Values over 4 bytes are written at data_at (500 to 551); the others sit in the entry. Types
  // 10, 8, 1 and 12 are signed rational, signed short, byte and double.
  std::vector<Entry> ifd0 = {
      {0x010F, 2, 7, text(std::string("Camera") + '\0'), 532},
      {0x0112, 3, 1, le16(6)},
      {0x011A, 5, 1, concat({le32(72), le32(1)}), 500},
      {0x0102, 3, 3, concat({le16(8), le16(8), le16(8)}), 524},
      {0x0131, 2, 4, text(std::string("abc") + '\0')},
      {0x8769, 4, 1, le32(200)},
      {0x8825, 4, 1, le32(270)},
      {0x9201, 10, 1, concat({le32(0xFFFFFFFD), le32(2)}), 508},
      {0x9286, 8, 2, concat({le16(0xFFFE), le16(3)})},
      {0x9C9B, 1, 12, Bytes{'P', 0, 'l', 0, 'a', 0, 'g', 0, 'e', 0, 0, 0}, 540},
      {0xC000, 12, 1, Bytes{0, 0, 0, 0, 0, 0, 0xD0, 0xBF}, 516},
  };
  // The directories do not overlap: IFD0 ends at 146, Exif at 230, Interop at 258, GPS at 300,
  // IFD1 at 352, before the thumbnail at 400.
  std::vector<Entry> exif = {
      {0x9003, 2, 20, text(std::string("2004:05:12 14:23:01") + '\0'), 600},
      {0xA005, 4, 1, le32(240)},
  };
  std::vector<Entry> interop = {{0x0001, 2, 4, text(std::string("R98") + '\0')}};
  std::vector<Entry> gps = {
      {0x0000, 1, 4, Bytes{2, 2, 0, 0}},
      {0x0002, 5, 3, concat({le32(48), le32(1), le32(51), le32(1), le32(1234), le32(100)}), 640},
  };
  std::vector<Entry> ifd1 = {
      {0x0103, 3, 1, le16(6)},
      {0x0201, 4, 1, le32(400)},
      {0x0202, 3, 1, le16(16)},
  };
  // The 16 bytes at 400 that IFD1's offset (0x0201) and length (0x0202) describe.
  Bytes thumbnail = {0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xFF, 0xD9};

  // Without IFD1, IFD0's link is 0; the directory at 310 is still written but nothing reaches it.
  Bytes block(bool intel, bool with_ifd1 = true) const {
    TiffBlock b(intel);
    b.directory(8, ifd0, with_ifd1 ? 310 : 0);
    b.directory(200, exif);
    b.directory(240, interop);
    b.directory(270, gps);
    b.directory(310, ifd1);
    std::copy(thumbnail.begin(), thumbnail.end(), b.bytes.begin() + 400);
    return b.bytes;
  }
};

ExifData read(const Bytes& file, std::uint32_t* thumb_length = nullptr) {
  std::uint32_t ignored = 0;
  // With no pointer given, the thumbnail length goes to a local and is dropped.
  return galerion::ReadExifData(file, thumb_length ? *thumb_length : ignored);
}

// Compares the entries in order; the read Value must hold the little-endian bytes whatever the
// file's order.
void expect_directory(const ExifDirectory& dir, const std::vector<Entry>& expected) {
  ASSERT_EQ(dir.Entries.size(), expected.size());
  EXPECT_EQ(dir.EntryCount, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const ExifTag& got = dir.Entries[i];
    EXPECT_EQ(got.Tag, expected[i].tag);
    EXPECT_EQ(got.DataType, expected[i].type);
    EXPECT_EQ(got.Count, expected[i].count);
    EXPECT_EQ(got.Value, expected[i].le);
  }
}

TEST(ReadExifData, BothByteOrdersGiveLittleEndianValues) {
  const Sample s;
  for (const bool intel : {true, false}) {
    SCOPED_TRACE(intel ? "II" : "MM");
    std::uint32_t thumb_length = 0;
    const Bytes segment = galerion::test::exif_segment(s.block(intel));
    const ExifData d = read(galerion::test::jpeg({segment}), &thumb_length);
    EXPECT_EQ(d.App1Marker, 0xE1FFu);
    // App1Length is the segment's length field, the segment less its FF E1 marker.
    EXPECT_EQ(d.App1Length, segment.size() - 2);
    EXPECT_EQ(d.ExifId,
              (std::array<std::uint8_t, 7>{'E', 'x', 'i', 'f', 0, 0,
                                           static_cast<std::uint8_t>(intel ? 'I' : 'M')}));
    EXPECT_EQ(d.ByteOrder, intel ? 0x4949u : 0x4D4Du);
    ASSERT_EQ(d.Images.size(), 2u);
    ASSERT_EQ(d.ExifDir.size(), 1u);
    ASSERT_EQ(d.GPSDir.size(), 1u);
    {
      SCOPED_TRACE("IFD0");
      expect_directory(d.Images[0], s.ifd0);
    }
    {
      SCOPED_TRACE("Exif");
      expect_directory(d.ExifDir[0], s.exif);
    }
    {
      SCOPED_TRACE("Interop");
      expect_directory(d.InteropDir, s.interop);
    }
    {
      SCOPED_TRACE("GPS");
      expect_directory(d.GPSDir[0], s.gps);
    }
    {
      SCOPED_TRACE("IFD1");
      expect_directory(d.Images[1], s.ifd1);
    }
    EXPECT_EQ(d.Images[0].Offset, 8u);
    EXPECT_EQ(d.Images[1].Offset, 310u);
    // The value field: an offset for long values, the bytes themselves for short ones.
    EXPECT_EQ(d.Images[0].Entries[2].ValueField, 500u);
    // The field is read as 32 bits in the block's order: a SHORT 6 fills its first two bytes, so
    // Motorola gives 0x00060000.
    EXPECT_EQ(d.Images[0].Entries[1].ValueField, intel ? 6u : 6u << 16);
    EXPECT_EQ(d.Thumbnail, s.thumbnail);
    EXPECT_EQ(thumb_length, 16u);
    // Count 20 and type 2: the formatted date drops the closing NUL.
    EXPECT_EQ(galerion::FormatTagValue(d.ExifDir[0].Entries[0].Value, 20, 2),
              "2004:05:12 14:23:01");
  }
}

TEST(ReadExifData, MotorolaRationalHalvesAreTurnedSeparately) {
  // IFD0 of one RATIONAL 72/1 written by hand in Motorola order.
  const Bytes block = {'M',  'M',  0, 42, 0, 0, 0, 8,               // header
                       0,    1,                                     // one entry
                       0x01, 0x1A, 0, 5,  0, 0, 0, 1, 0, 0, 0, 26,  // XResolution at 26
                       0,    0,    0, 0,                            // no IFD1
                       0,    0,    0, 72, 0, 0, 0, 1};
  const ExifData d = read(galerion::test::jpeg({galerion::test::exif_segment(block)}));
  ASSERT_EQ(d.Images.size(), 2u);
  ASSERT_EQ(d.Images[0].Entries.size(), 1u);
  EXPECT_EQ(d.Images[0].Entries[0].Value, (Bytes{72, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(ReadExifData, WithoutIfd1TheThumbnailLengthIsLeftAlone) {
  const Sample s;
  // 777 must survive the read, since there is no IFD1 to give a length.
  std::uint32_t thumb_length = 777;
  const ExifData d = read(
      galerion::test::jpeg({galerion::test::exif_segment(s.block(true, false))}), &thumb_length);
  ASSERT_EQ(d.Images.size(), 2u);
  EXPECT_FALSE(d.Images[0].Entries.empty());
  EXPECT_TRUE(d.Images[1].Entries.empty());
  EXPECT_TRUE(d.Thumbnail.empty());
  EXPECT_EQ(thumb_length, 777u);
}

TEST(ReadExifData, SegmentScan) {
  const Sample s;
  const Bytes app0 = galerion::test::segment(0xE0, text("JFIF"));
  const Bytes xmp = galerion::test::segment(0xE1, text("http://ns.adobe.com/xap/1.0/"));
  const Bytes dqt = galerion::test::segment(0xDB, Bytes(65, 1));
  const Bytes exif = galerion::test::exif_segment(s.block(true));
  // A second EXIF segment with other values: listed, never parsed.
  TiffBlock other(false);
  other.directory(8, {{0x0112, 3, 1, le16(3)}});
  const Bytes exif2 = galerion::test::exif_segment(other.bytes);

  struct Case {
    const char* name;
    std::vector<Bytes> segments;
    std::vector<std::uint32_t> markers;  // listed, in order, SOS last
  };
  // Marker bytes FF xx are read little-endian as 0xxxFF. The parsed EXIF APP1 is not listed; a
  // second EXIF or an XMP APP1 is.
  const Case cases[] = {
      {"APP0, EXIF, DQT", {app0, exif, dqt}, {0xE0FF, 0xDBFF, 0xDAFF}},
      {"second EXIF APP1 listed", {exif, exif2, dqt}, {0xE1FF, 0xDBFF, 0xDAFF}},
      // An XMP APP1 before the EXIF one does not hide it.
      {"XMP first", {app0, xmp, exif}, {0xE0FF, 0xE1FF, 0xDAFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = galerion::test::jpeg(c.segments);
    const ExifData d = read(file);
    ASSERT_EQ(d.Images.size(), 2u);
    expect_directory(d.Images[0], s.ifd0);
    std::vector<std::uint32_t> markers;
    for (const auto& m : d.Markers) markers.push_back(m.Marker);
    EXPECT_EQ(markers, c.markers);
    // The SOS header is the last segment; the image data follows it.
    const auto& sos = d.Markers.back();
    // The length field counts itself, so the SOS header holds 5 bytes and the image data starts at
    // Offset + 5.
    EXPECT_EQ(sos.Length, 7u);
    EXPECT_EQ(d.ImageDataStart, sos.Offset + 5);
    // The 2 bytes left over are the EOI marker.
    EXPECT_EQ(d.ImageDataLength, file.size() - d.ImageDataStart - 2);
    // Offsets point at each segment's data, right after its length field.
    for (const auto& m : d.Markers) {
      ASSERT_LE(m.Offset, file.size());
      EXPECT_EQ(file[m.Offset - 4], 0xFF);
      EXPECT_EQ(file[m.Offset - 3], m.Marker >> 8);
      EXPECT_EQ((file[m.Offset - 2] << 8) | file[m.Offset - 1], static_cast<int>(m.Length));
    }
  }
}

TEST(ReadExifData, FilesWithoutExif) {
  const Bytes no_app1 = galerion::test::jpeg({galerion::test::segment(0xE0, text("JFIF"))});
  const ExifData jpeg = read(no_app1);
  // A JPEG with no EXIF still yields the empty directories: two images, one Exif and one GPS.
  EXPECT_EQ(jpeg.Images.size(), 2u);
  EXPECT_EQ(jpeg.ExifDir.size(), 1u);
  EXPECT_EQ(jpeg.GPSDir.size(), 1u);
  EXPECT_TRUE(jpeg.Images[0].Entries.empty());
  // APP0 and SOS.
  EXPECT_EQ(jpeg.Markers.size(), 2u);
  EXPECT_EQ(jpeg.App1Marker, 0u);

  // FF D9 is EOI, not SOI; none of these is read as a JPEG, so every list stays empty.
  for (const Bytes& not_jpeg : {Bytes{}, Bytes{0xFF}, text("GIF89a"), Bytes{0xFF, 0xD9, 0, 0}}) {
    const ExifData d = read(not_jpeg);
    EXPECT_TRUE(d.Images.empty());
    EXPECT_TRUE(d.ExifDir.empty());
    EXPECT_TRUE(d.Markers.empty());
  }
}

// Each case breaks the sample block in one way; the reader keeps what it can.
TEST(ReadExifData, BrokenBlocks) {
  const Sample s;
  struct Case {
    const char* name;
    std::function<void(TiffBlock&)> damage;
    std::function<void(const ExifData&)> check;
  };
  // The entries start at 10 and are 12 bytes apiece: tag 2, type 2, count 4, value 4. So 8+2+8 is
  // the first value field, 8+2+24+4 the third count, 8+2+5*12+8 the Exif pointer and 8+2+12*11 the
  // IFD1 link.
  const Case cases[] = {
      {"IFD0 offset past the end", [](TiffBlock& b) { b.put32(4, 0xFFFFFFF0); },
       [](const ExifData& d) {
         EXPECT_TRUE(d.Images[0].Entries.empty());
         EXPECT_TRUE(d.Images[1].Entries.empty());
       }},
      {"value offset past the end", [](TiffBlock& b) { b.put32(8 + 2 + 8, 0xFFFFFFFF); },
       [&s](const ExifData& d) {
         ASSERT_EQ(d.Images[0].Entries.size(), s.ifd0.size());
         EXPECT_EQ(d.Images[0].Entries[0].Count, 7u);
         EXPECT_TRUE(d.Images[0].Entries[0].Value.empty());
         EXPECT_EQ(d.Images[0].Entries[1].Value, le16(6));
       }},
      // 8 x 0x20000001 is 8 in 32-bit arithmetic: a reader that wraps reads 8 bytes.
      {"count x size overflows 32 bits", [](TiffBlock& b) { b.put32(8 + 2 + 24 + 4, 0x20000001); },
       [](const ExifData& d) {
         EXPECT_EQ(d.Images[0].Entries[2].Count, 0x20000001u);
         EXPECT_TRUE(d.Images[0].Entries[2].Value.empty());
       }},
      {"unknown data types",
       [](TiffBlock& b) {
         b.put16(8 + 2 + 2, 0);
         b.put16(8 + 2 + 12 + 2, 13);
       },
       [&s](const ExifData& d) {
         ASSERT_EQ(d.Images[0].Entries.size(), s.ifd0.size());
         EXPECT_TRUE(d.Images[0].Entries[0].Value.empty());
         EXPECT_TRUE(d.Images[0].Entries[1].Value.empty());
         EXPECT_EQ(galerion::FormatTagValue(d.Images[0].Entries[1].Value, 1, 13), "");
         EXPECT_EQ(d.Images[0].Entries[2].Value, s.ifd0[2].le);
       }},
      {"entry count running past the block", [](TiffBlock& b) { b.put16(200, 0x4000); },
       [&s](const ExifData& d) {
         // 0x4000 entries of 12 bytes reach far past the 1024-byte block; the stated count is
         // kept, no entry is.
         EXPECT_EQ(d.ExifDir[0].EntryCount, 0x4000u);
         EXPECT_TRUE(d.ExifDir[0].Entries.empty());
         EXPECT_EQ(d.Images[0].Entries.size(), s.ifd0.size());
       }},
      {"Exif pointer back to IFD0", [](TiffBlock& b) { b.put32(8 + 2 + 5 * 12 + 8, 8); },
       [&s](const ExifData& d) {
         EXPECT_TRUE(d.ExifDir[0].Entries.empty());
         EXPECT_EQ(d.Images[0].Entries.size(), s.ifd0.size());
       }},
      {"Interop pointer back to the Exif directory",
       [](TiffBlock& b) { b.put32(200 + 2 + 12 + 8, 200); },
       [&s](const ExifData& d) {
         EXPECT_EQ(d.ExifDir[0].Entries.size(), s.exif.size());
         EXPECT_TRUE(d.InteropDir.Entries.empty());
       }},
      {"IFD1 link back to IFD0", [&s](TiffBlock& b) { b.put32(8 + 2 + 12 * s.ifd0.size(), 8); },
       [](const ExifData& d) {
         EXPECT_TRUE(d.Images[1].Entries.empty());
         EXPECT_TRUE(d.Thumbnail.empty());
       }},
      {"thumbnail past the end", [](TiffBlock& b) { b.put32(310 + 2 + 12 + 8, 0xFFFFFFF8); },
       [](const ExifData& d) {
         EXPECT_EQ(d.Images[1].Entries.size(), 3u);
         EXPECT_TRUE(d.Thumbnail.empty());
       }},
  };
  for (const Case& c : cases) {
    for (const bool intel : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (intel ? " II" : " MM"));
      // Built with the same byte order as the sample so put16 and put32 write in it once the bytes
      // are replaced.
      TiffBlock b(intel);
      b.bytes = s.block(intel);
      c.damage(b);
      std::uint32_t thumb_length = 0;
      const ExifData d =
          read(galerion::test::jpeg({galerion::test::exif_segment(b.bytes)}), &thumb_length);
      ASSERT_EQ(d.Images.size(), 2u);
      c.check(d);
      // Whatever the damage, the reported length matches the thumbnail actually read.
      EXPECT_EQ(thumb_length, d.Thumbnail.size());
    }
  }
}

// Offsets count inside the APP1 segment: what they would reach past its end is other data.
TEST(ReadExifData, ValuesOutsideTheSegmentAreAbsent) {
  const Sample s;
  Bytes block = s.block(true);
  // The APP2 bytes right after the segment must not be read as the missing values.
  block.resize(560);  // cuts the date at 600 and the GPS latitude at 640 off the segment
  const Bytes file = galerion::test::jpeg(
      {galerion::test::exif_segment(block), galerion::test::segment(0xE2, Bytes(200, 0x41))});
  const ExifData d = read(file);
  ASSERT_EQ(d.ExifDir[0].Entries.size(), 2u);
  EXPECT_TRUE(d.ExifDir[0].Entries[0].Value.empty());
  EXPECT_TRUE(d.GPSDir[0].Entries[1].Value.empty());
  EXPECT_EQ(d.Images[0].Entries[9].Value, s.ifd0[9].le);  // the title at 540 is inside
}

// Every prefix of a sound file: no crash, and whatever is read is what the whole file holds.
TEST(ReadExifData, TruncatedAtEveryLength) {
  const Sample s;
  for (const bool intel : {true, false}) {
    const Bytes file = galerion::test::jpeg({galerion::test::segment(0xE0, text("JFIF")),
                                             galerion::test::exif_segment(s.block(intel))});
    const ExifData whole = read(file);
    // n runs up to the full size, so the whole file is the last case.
    for (std::size_t n = 0; n <= file.size(); ++n) {
      SCOPED_TRACE(std::to_string(n) + (intel ? " bytes II" : " bytes MM"));
      const ExifData part =
          read(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
      // Prefixes cut before the EXIF segment yields no directories, so there is nothing to
      // compare.
      if (part.Images.empty()) continue;
      ASSERT_EQ(part.Images.size(), 2u);
      auto same_or_absent = [](const ExifDirectory& got, const ExifDirectory& all) {
        ASSERT_LE(got.Entries.size(), all.Entries.size());
        for (std::size_t i = 0; i < got.Entries.size(); ++i) {
          EXPECT_EQ(got.Entries[i].Tag, all.Entries[i].Tag);
          // A value is either absent or the same as in the whole file, never partly read.
          if (!got.Entries[i].Value.empty()) {
            EXPECT_EQ(got.Entries[i].Value, all.Entries[i].Value);
          }
        }
      };
      same_or_absent(part.Images[0], whole.Images[0]);
      same_or_absent(part.Images[1], whole.Images[1]);
      same_or_absent(part.ExifDir[0], whole.ExifDir[0]);
      same_or_absent(part.GPSDir[0], whole.GPSDir[0]);
      same_or_absent(part.InteropDir, whole.InteropDir);
      if (!part.Thumbnail.empty()) {
        EXPECT_EQ(part.Thumbnail, whole.Thumbnail);
      }
    }
  }
}

// Hundreds of Exif pointers to overlapping directories of thousands of entries would ask for
// millions of entries; the read stops at its budget instead.
TEST(ReadExifData, WorkIsBoundedOnCraftedDirectories) {
  // 2000 pointers take 24010 bytes of IFD0, ending before the region's count at 24098.
  constexpr std::uint32_t k_pointers = 2000, k_region = 24100, k_region_entries = 3000;
  TiffBlock b(true, 65000);
  std::vector<Entry> pointers;
  for (std::uint32_t k = 0; k < k_pointers; ++k) {
    // Each pointer hits the start of one of the first 400 region entries, whose tag 3000 is read
    // as an entry count: 2000 x 3000 entries would be asked for.
    pointers.push_back({0x8769, 4, 1, le32(k_region + 12 * (k % 400))});
  }
  b.directory(8, pointers);
  // Each directory start reads the tag 3000 as its count.
  std::vector<Entry> region(k_region_entries, Entry{k_region_entries, 3, 1, le16(1)});
  b.directory(k_region - 2, region);
  const ExifData d = read(galerion::test::jpeg({galerion::test::exif_segment(b.bytes)}));
  ASSERT_EQ(d.Images.size(), 2u);
  const std::size_t total = d.Images[0].Entries.size() + d.ExifDir[0].Entries.size();
  EXPECT_LT(d.Images[0].Entries.size(), k_pointers);
  // The test expects the read to cut IFD0 short and to keep the total of both directories at most
  // 65536.
  EXPECT_LE(total, 1u << 16);
}

TEST(LoadFileBytes, ReadsOnlyTheHeader) {
  const Sample s;
  const galerion::test::DossierTemporaire dossier;
  const fs::path& dir = dossier.chemin();
  auto write = [&dir](const char* name, const Bytes& bytes) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p.string();
  };
  // 4 MiB of image data after a small header.
  Bytes big = galerion::test::jpeg({galerion::test::exif_segment(s.block(false))});
  const std::size_t header_end = big.size() - 8;  // where the image data starts
  // 4 << 20 is 4194304 bytes of 0x55 inserted into the image data.
  big.insert(big.begin() + static_cast<std::ptrdiff_t>(header_end), 4 << 20, 0x55);
  const std::string big_path = write("big.jpg", big);
  const auto head = galerion::LoadFileBytes(big_path);
  ASSERT_TRUE(head);
  // file_length is the full size on disk, while only the header is loaded.
  EXPECT_EQ(head->file_length, big.size());
  EXPECT_LE(head->bytes.size(), 32u * 1024);
  std::uint32_t thumb_length = 0;
  const ExifData d = galerion::ReadExifData(big_path, thumb_length);
  EXPECT_EQ(d.FileName, big_path);
  expect_directory(d.Images[0], s.ifd0);
  // The data length still comes from the full file length, not from the bytes loaded.
  EXPECT_EQ(d.ImageDataLength, big.size() - d.ImageDataStart - 2);
  EXPECT_EQ(thumb_length, 16u);

  // Headers larger than the bound: the read stops there.
  std::vector<Bytes> segments = {galerion::test::exif_segment(s.block(true))};
  // 20 x 60000 bytes of APP2 make the header larger than the bound; the EXIF segment comes first,
  // so it is still read.
  for (int i = 0; i < 20; ++i) segments.push_back(galerion::test::segment(0xE2, Bytes(60000, 7)));
  const std::string huge_path = write("huge.jpg", galerion::test::jpeg(segments));
  const auto huge = galerion::LoadFileBytes(huge_path);
  ASSERT_TRUE(huge);
  EXPECT_LE(huge->bytes.size(), galerion::k_max_header_bytes);
  EXPECT_EQ(galerion::ReadExifData(huge_path, thumb_length).Images[0].Entries.size(),
            s.ifd0.size());

  EXPECT_FALSE(galerion::LoadFileBytes((dir / "missing.jpg").string()));
  // A directory gives no bytes, like a missing file.
  EXPECT_FALSE(galerion::LoadFileBytes(dir.string()));
  const ExifData missing = galerion::ReadExifData((dir / "missing.jpg").string(), thumb_length);
  // The name is kept even when nothing could be read.
  EXPECT_EQ(missing.FileName, (dir / "missing.jpg").string());
  EXPECT_TRUE(missing.Images.empty());
}

}  // namespace
