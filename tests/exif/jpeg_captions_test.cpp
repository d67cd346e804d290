// SPDX-License-Identifier: GPL-3.0-or-later
// The XMP packet and IPTC record of a JPEG header, and the EXIF caption tags, on hand-made
// bytes: the faults a real file does not show (truncation, lengths past the end, split
// Photoshop segments) and each character set.
#include "exif/jpeg_captions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg_builder.h"

namespace {

using galerion::test::Bytes;
using galerion::test::jpeg;
using galerion::test::segment;

// Copies the string's bytes as they are; a string built with an explicit length keeps its embedded
// NULs, which the signatures below rely on.
Bytes text(const std::string& s) { return {s.begin(), s.end()}; }

// Takes the left side by value so chains such as header + data + padding copy once and then
// append.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One IPTC dataset: 1C, record, dataset, big-endian length, data.
Bytes dataset(std::uint8_t record, std::uint8_t number, const Bytes& data) {
  // The length is the size's low 16 bits, high byte first: dataset(2, 120, "Plage") gives 1C 02 78
  // 00 05 followed by the five letters.
  return Bytes{0x1C, record, number, static_cast<std::uint8_t>(data.size() >> 8),
               static_cast<std::uint8_t>(data.size())} +
         data;
}

// An 8BIM resource with an empty name, its data padded to an even length.
Bytes resource(std::uint16_t id, const Bytes& data) {
  // Signature, the resource id high byte first, then two zero bytes: a name of length zero, padded
  // to an even length.
  Bytes r =
      text("8BIM") + Bytes{static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), 0, 0};
  // The data size is written as four bytes, high byte first, and counts the data without the
  // padding byte added below.
  const auto n = static_cast<std::uint32_t>(data.size());
  r = r +
      Bytes{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
            static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)} +
      data;
  // An odd data length gets one zero byte so the next resource starts on an even offset.
  if (data.size() % 2 != 0) r.push_back(0);
  return r;
}

Bytes photoshop(const Bytes& resources) {
  // APP13 (0xED) with the 14-byte signature, whose closing NUL is kept by the explicit length.
  return segment(0xED, text(std::string("Photoshop 3.0\0", 14)) + resources);
}

Bytes xmp(const std::string& packet) {
  // APP1 with the 29-byte XMP namespace and its NUL, then the packet with no terminator.
  return segment(0xE1, text(std::string("http://ns.adobe.com/xap/1.0/\0", 29)) + text(packet));
}

// ESC % G, the ISO 2022 escape that dataset 1:90 carries to declare the record UTF-8.
const Bytes k_utf8_marker = {0x1B, 0x25, 0x47};

TEST(JpegCaptions, IptcCharacterSetsAndDatasets) {
  struct Case {
    const char* name;
    Bytes record;
    galerion::IptcCaptions expected;
  };
  const Bytes latin_e = {'F', 0xEA, 't', 'e', ' ', 0x80};  // "Fête €" in Windows-1252
  const Bytes utf8_e = text("F\xC3\xAAte \xE2\x82\xAC");
  // Datasets 2:5, 2:105 and 2:120 fill the first, second and third members of each expected
  // triple, compared below as ObjectName, Headline and CaptionAbstract. 0x80 0x02 sets the high
  // bit and asks for two length bytes (00 03, so 3); 0x80 0x09 asks for nine; 0x10 0x00 asks for
  // 4096 with one byte left.
  const std::vector<Case> cases = {
      {"Windows-1252 without 1:90",
       dataset(2, 5, latin_e) + dataset(2, 120, text("Plage")),
       {"F\xC3\xAAte \xE2\x82\xAC", "", "Plage"}},
      {"UTF-8 declared by 1:90",
       dataset(1, 90, k_utf8_marker) + dataset(2, 105, utf8_e),
       {"", "F\xC3\xAAte \xE2\x82\xAC", ""}},
      {"1:90 after the record still applies",
       dataset(2, 120, utf8_e) + dataset(1, 90, k_utf8_marker),
       {"", "", "F\xC3\xAAte \xE2\x82\xAC"}},
      {"UTF-8 declared but invalid: Windows-1252",
       dataset(1, 90, k_utf8_marker) + dataset(2, 5, latin_e),
       {"F\xC3\xAAte \xE2\x82\xAC", "", ""}},
      {"UTF-8 bytes without 1:90 are Windows-1252",
       dataset(2, 5, text("\xC3\xA9")),
       {"\xC3\x83\xC2\xA9", "", ""}},
      {"first of two datasets wins",
       dataset(2, 5, text("un")) + dataset(2, 5, text("deux")),
       {"un", "", ""}},
      {"extended length",
       Bytes{0x1C, 2, 120, 0x80, 0x02, 0x00, 0x03} + text("abc"),
       {"", "", "abc"}},
      {"length past the end stops",
       dataset(2, 5, text("ok")) + Bytes{0x1C, 2, 120, 0x10, 0x00, 'x'},
       {"ok", "", ""}},
      {"extended length of absurd size stops",
       Bytes{0x1C, 2, 120, 0x80, 0x09} + Bytes(9, 0xFF),
       {"", "", ""}},
      {"a stray byte ends the record",
       dataset(2, 5, text("a")) + Bytes{0x00} + dataset(2, 120, text("b")),
       {"a", "", ""}},
      {"text stops at a zero byte",
       dataset(2, 5, text(std::string("nom\0reste", 9))),
       {"nom", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole record first; the results must match the expected triple exactly.
    const auto got = galerion::ParseIptcRecords(c.record);
    EXPECT_EQ(got.ObjectName, c.expected.ObjectName);
    EXPECT_EQ(got.Headline, c.expected.Headline);
    EXPECT_EQ(got.CaptionAbstract, c.expected.CaptionAbstract);
    // Every shorter block is read without leaving it (the sanitizers watch).
    for (std::size_t n = 0; n < c.record.size(); ++n) {
      (void)galerion::ParseIptcRecords(std::span(c.record).first(n));
    }
  }
}

TEST(JpegCaptions, SegmentsOfTheHeader) {
  // Each dataset is 5 header bytes plus its text, so this record is 10 + 16 = 26 bytes.
  const Bytes iptc = dataset(2, 5, text("Titre")) + dataset(2, 120, text("Commentaire"));
  const Bytes first_half(iptc.begin(), iptc.begin() + 7);
  const Bytes second_half(iptc.begin() + 7, iptc.end());
  // A resource whose data runs over two APP13 segments.
  Bytes split = resource(0x0404, iptc);
  // The resource header is 12 bytes, so cutting at 20 falls inside the "Titre" text; the reader
  // has to join both APP13 payloads after their signatures to find the IPTC record.
  const Bytes split_a(split.begin(), split.begin() + 20), split_b(split.begin() + 20, split.end());

  struct Case {
    const char* name;
    Bytes file;
    std::string packet;
    std::string title, caption;
  };
  // The non-XMP APP1 uses the extension namespace, which differs from the xap/1.0 signature; the
  // oversized resource declares 0x7F000000 bytes of data. The last case starts with FF E1 instead
  // of SOI, so nothing is read.
  const std::vector<Case> cases = {
      {"XMP and IPTC", jpeg({xmp("<x:xmpmeta/>"), photoshop(resource(0x0404, iptc))}),
       "<x:xmpmeta/>", "Titre", "Commentaire"},
      {"other resources before the IPTC one",
       jpeg({photoshop(resource(0x0425, Bytes(16, 7)) + resource(0x0404, iptc))}), "", "Titre",
       "Commentaire"},
      {"only the first XMP packet", jpeg({xmp("premier"), xmp("second")}), "premier", "", ""},
      {"an APP1 that is not XMP", jpeg({segment(0xE1, text("http://ns.adobe.com/xmp/extension/"))}),
       "", "", ""},
      {"Photoshop data over two segments",
       jpeg({segment(0xED, text(std::string("Photoshop 3.0\0", 14)) + split_a),
             segment(0xED, text(std::string("Photoshop 3.0\0", 14)) + split_b)}),
       "", "Titre", "Commentaire"},
      {"resource size past the end",
       jpeg({photoshop(text("8BIM") + Bytes{4, 4, 0, 0, 0x7F, 0, 0, 0})}), "", "", ""},
      {"not a JPEG", xmp("<x:xmpmeta/>"), "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the packet, ObjectName and CaptionAbstract are compared; the Headline is absent from
    // every case.
    const auto got = galerion::ReadCaptionSegments(c.file);
    EXPECT_EQ(got.XmpPacket, c.packet);
    EXPECT_EQ(got.Iptc.ObjectName, c.title);
    EXPECT_EQ(got.Iptc.CaptionAbstract, c.caption);
  }
  // A segment length that runs past the loaded bytes: nothing is read outside them.
  const Bytes whole = jpeg({xmp("<x:xmpmeta/>"), photoshop(resource(0x0404, iptc))});
  // For each prefix the packet is expected to be either absent or complete, never a partial copy.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const auto got = galerion::ReadCaptionSegments(std::span(whole).first(n));
    EXPECT_TRUE(got.XmpPacket.empty() || got.XmpPacket == "<x:xmpmeta/>") << n;
  }
}

TEST(JpegCaptions, UserCommentHeaders) {
  // 0x9286 is UserComment, type 7 (UNDEFINED): its first 8 bytes name the character set.
  auto tag = [](const Bytes& value) {
    galerion::ExifTag t;
    t.Tag = 0x9286;
    t.DataType = 7;
    t.Count = static_cast<std::uint32_t>(value.size());
    t.Value = value;
    return t;
  };
  struct Case {
    const char* name;
    Bytes value;
    std::uint32_t order;
    std::string expected;
  };
  // The 8-byte headers come with explicit lengths so their trailing NULs are kept.
  const Bytes ascii = text(std::string("ASCII\0\0\0", 8));
  const Bytes unicode = text(std::string("UNICODE\0", 8));
  // The order argument decides the UTF-16 byte order unless a mark is present: with 0x4D4D, FF FE
  // still gives "E". 3D D8 00 DE is the little-endian pair D83D DE00, U+1F600, encoded F0 9F 98
  // 80.
  const std::vector<Case> cases = {
      {"ASCII, trailing blanks dropped", ascii + text("Plage   "), 0x4949, "Plage"},
      {"ASCII up to the zero", ascii + text(std::string("Plage\0xx", 8)), 0x4949, "Plage"},
      {"ASCII holding UTF-8", ascii + text("\xC3\xA6\xC3\xB8"), 0x4949, "\xC3\xA6\xC3\xB8"},
      {"ASCII holding Windows-1252", ascii + Bytes{0xE9, 't', 0xE9}, 0x4949, "\xC3\xA9t\xC3\xA9"},
      {"undefined code (zeros)", Bytes(8, 0) + text("Plage"), 0x4949, "Plage"},
      {"header of blanks", text("        ") + text("Plage"), 0x4949, "Plage"},
      {"all zeros", Bytes(72, 0), 0x4949, ""},
      {"UNICODE little-endian", unicode + Bytes{'E', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}, 0x4949,
       "E\xC3\xA9\xF0\x9F\x98\x80"},
      {"UNICODE big-endian", unicode + Bytes{0, 'E', 0, 0xE9}, 0x4D4D, "E\xC3\xA9"},
      {"UNICODE with a byte-order mark", unicode + Bytes{0xFF, 0xFE, 'E', 0}, 0x4D4D, "E"},
      {"JIS: unknown", text(std::string("JIS\0\0\0\0\0", 8)) + Bytes{0x30, 0x42}, 0x4949, ""},
      {"no header at all", text("Missing the character set"), 0x4949, ""},
      {"shorter than the header", text("ASCII"), 0x4949, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the decoded UTF-8 text with the expected string for each header kind.
    EXPECT_EQ(galerion::UserCommentText(tag(c.value), c.order), c.expected);
  }
}

// Text that is valid UTF-8 is kept; anything else is read byte by byte as Windows-1252.
TEST(JpegCaptions, ImageDescriptionUtf8ElseWindows1252) {
  struct Case {
    Bytes value;
    std::string expected;
  };
  // 0xE4 becomes ä (C3 A4) and 0x92 becomes a right quote (E2 80 99). C0 AF and ED A0 80 fail
  // UTF-8, so each byte is mapped: 0xED to í, 0xA0 to a no-break space, 0x80 to €.
  const std::vector<Case> cases = {
      {text("Portr\xC3\xA4tt") + Bytes{0}, "Portr\xC3\xA4tt"},
      {Bytes{'P', 'o', 'r', 't', 'r', 0xE4, 't', 't', 0}, "Portr\xC3\xA4tt"},
      {Bytes{'N', 'a', 'v', 'y', 0x92, 's', 0}, "Navy\xE2\x80\x99s"},
      {text("abc") + Bytes{0} + text("def"), "abc"},
      // Overlong and surrogate forms are not UTF-8.
      {Bytes{0xC0, 0xAF}, "\xC3\x80\xC2\xAF"},
      {Bytes{0xED, 0xA0, 0x80}, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    galerion::ExifTag t;
    t.Tag = 0x010E;
    // Type 2 is ASCII; Count is the full byte length, including the NUL and what follows it.
    t.DataType = 2;
    t.Count = static_cast<std::uint32_t>(c.value.size());
    t.Value = c.value;
    EXPECT_EQ(galerion::ImageDescriptionText(t), c.expected);
  }
}

}  // namespace
