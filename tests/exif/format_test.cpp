// SPDX-License-Identifier: GPL-3.0-or-later
// Display texts of tag values, and the Windows UTF-16 texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exif/EXIF_Utils.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each case pins what FormatTagValue(value, count, type) must give: components read little-endian
// and joined by commas, ASCII cut at its first zero and read as Windows-1252, and UNDEFINED as one
// 0x-prefixed run of upper-case hex. For example, SHORT bytes 01 02 read as 0x0201, which is 513.
TEST(FormatTagValue, TableOfTypes) {
  struct Case {
    const char* name;
    Bytes value;
    std::uint32_t count;
    std::uint32_t type;
    std::string expected;
  };
  // Count and bytes limit each other: only whole components are printed. With count 2, SHORT bytes
  // {1, 0, 2} give just "1", and four bytes of an 8-byte RATIONAL give nothing. Bytes past count
  // are ignored. Count 0, type 0 and type 13 give an empty text, except UNDEFINED, which still
  // prints its "0x".
  const Case cases[] = {
      {"BYTE 0xFF", {0xFF}, 1, 1, "255"},
      {"BYTE several", {1, 2, 255}, 3, 1, "1,2,255"},
      {"ASCII date of 20 bytes",
       {'2', '0', '0', '4', ':', '0', '5', ':', '1', '2',
        ' ', '1', '4', ':', '2', '3', ':', '0', '1', 0},
       20,
       2,
       "2004:05:12 14:23:01"},
      {"ASCII without zero", {'a', 'b', 'c'}, 3, 2, "abc"},
      {"ASCII stops at the first zero", {'a', 0, 'b', 0}, 4, 2, "a"},
      {"ASCII as Windows-1252", {0x80, ' ', 0xE9, 0x93, 0x94}, 5, 2, "\u20AC \u00E9\u201C\u201D"},
      {"SHORT 0x01 0x02", {0x01, 0x02}, 1, 3, "513"},
      {"SHORT three", {1, 0, 2, 0, 3, 0}, 3, 3, "1,2,3"},
      {"LONG with the top bit", {0, 0, 0, 0x80}, 1, 4, "2147483648"},
      {"LONG maximum", {0xFF, 0xFF, 0xFF, 0xFF}, 1, 4, "4294967295"},
      {"RATIONAL 72/1", {72, 0, 0, 0, 1, 0, 0, 0}, 1, 5, "72/1"},
      {"RATIONAL two", {72, 0, 0, 0, 1, 0, 0, 0, 0x2C, 1, 0, 0, 1, 0, 0, 0}, 2, 5, "72/1,300/1"},
      {"SBYTE 0xFF", {0xFF}, 1, 6, "-1"},
      {"SBYTE several", {0x80, 0x7F}, 2, 6, "-128,127"},
      {"UNDEFINED", {0x0A, 0xFF}, 2, 7, "0x0AFF"},
      {"UNDEFINED count 0", {}, 0, 7, "0x"},
      {"SSHORT", {0xFE, 0xFF, 0x00, 0x80}, 2, 8, "-2,-32768"},
      {"SLONG", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}, 2, 9, "-1,-2147483648"},
      {"SRATIONAL", {0xFD, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}, 1, 10, "-3/2"},
      {"FLOAT 1.5", {0, 0, 0xC0, 0x3F}, 1, 11, "1.5"},
      {"FLOAT 0.1 shortest", {0xCD, 0xCC, 0xCC, 0x3D}, 1, 11, "0.1"},
      {"FLOAT several", {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0}, 2, 11, "1,-2"},
      {"DOUBLE -0.25", {0, 0, 0, 0, 0, 0, 0xD0, 0xBF}, 1, 12, "-0.25"},
      {"DOUBLE 1e100", {0x7D, 0xC3, 0x94, 0x25, 0xAD, 0x49, 0xB2, 0x54}, 1, 12, "1e+100"},
      {"count 0 numeric", {1, 0}, 0, 3, ""},
      {"count 0 ASCII", {'a'}, 0, 2, ""},
      {"type 0", {1, 2}, 2, 0, ""},
      {"type 13", {1, 2, 3, 4}, 1, 13, ""},
      {"no bytes", {}, 1, 4, ""},
      {"short array: only whole components", {1, 0, 2}, 2, 3, "1"},
      {"short array: half a RATIONAL", {1, 0, 0, 0}, 1, 5, ""},
      {"short ASCII array", {'a', 'b'}, 10, 2, "ab"},
      {"short UNDEFINED array", {0xAB}, 4, 7, "0xAB"},
      {"more bytes than Count", {1, 0, 2, 0}, 1, 3, "1"},
  };
  // SCOPED_TRACE puts the case's name into any failure, since all the cases share one EXPECT_EQ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::FormatTagValue(c.value, c.count, c.type), c.expected);
  }
}

// The expected texts treat the bytes as little-endian UTF-16 units, stopping at the first zero
// unit and giving UTF-8. Units D83C then DF38 pair into U+1F338. A surrogate without its partner
// becomes U+FFFD, and a trailing odd byte is dropped.
TEST(WideBytesToText, TableOfTexts) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"AB and its terminator", {0x41, 0, 0x42, 0, 0, 0}, "AB"},
      {"no terminator: to the end", {0x41, 0, 0x42, 0}, "AB"},
      {"stops at the first zero unit", {0x41, 0, 0, 0, 0x42, 0}, "A"},
      {"Plage", {'P', 0, 'l', 0, 'a', 0, 'g', 0, 'e', 0, 0, 0}, "Plage"},
      {"Latin-1", {0xE9, 0, 0xE0, 0, 0, 0}, "\u00E9\u00E0"},
      {"euro sign and curly quotes",
       {0xAC, 0x20, 0x1C, 0x20, 0x1D, 0x20, 0, 0},
       "\u20AC\u201C\u201D"},
      {"CJK", {0xCC, 0x5B, 0xEB, 0x58, 0x71, 0x5C}, "\u5BCC\u58EB\u5C71"},
      {"surrogate pair", {0x3C, 0xD8, 0x38, 0xDF, 0, 0}, "\U0001F338"},
      {"lone high surrogate", {0x3D, 0xD8, 0x41, 0}, "\uFFFDA"},
      {"lone low surrogate", {0x38, 0xDF}, "\uFFFD"},
      {"high surrogate at the end", {0x41, 0, 0x3D, 0xD8}, "A\uFFFD"},
      {"odd last byte ignored", {0x41, 0, 0x42}, "A"},
      {"empty", {}, ""},
      {"one byte", {0x41}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::WideBytesToText(c.bytes), c.expected);
  }
}

// The third argument of CopyBytes selects the mode: 1 copies in order, 0 reverses, and 2 leaves
// the destination untouched. The destination's size sets how many bytes are taken.
TEST(CopyBytes, ModesAndSizes) {
  const Bytes source = {1, 2, 3, 4};
  Bytes as_is(4), reversed(4), untouched(4, 9), shorter(2);
  galerion::CopyBytes(as_is, source, 1);
  galerion::CopyBytes(reversed, source, 0);
  galerion::CopyBytes(untouched, source, 2);
  // The two-byte destination takes only source's first two bytes, reversed to {2, 1}, not its last
  // two.
  galerion::CopyBytes(shorter, source, 0);
  EXPECT_EQ(as_is, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(reversed, (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(untouched, (Bytes{9, 9, 9, 9}));
  EXPECT_EQ(shorter, (Bytes{2, 1}));
}

}  // namespace
