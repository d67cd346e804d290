// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/jpeg_captions.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

#include "commun/texte.h"
#include "exif/EXIF_Utils.h"
#include "exif/segments_jpeg.h"
#include "exif/source_octets.h"

namespace galerion {
namespace {

constexpr std::uint8_t k_app1 = 0xE1;
constexpr std::uint8_t k_app13 = 0xED;
// Both identifiers include their trailing NUL, so a segment must carry it to match.
constexpr std::string_view k_xmp_id("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr std::string_view k_photoshop_id("Photoshop 3.0\0", 14);
// The image resource id that holds the IPTC record.
constexpr std::uint16_t k_resource_iptc = 0x0404;
// Bounds the work a crafted header can ask for; real IPTC blocks hold a few dozen datasets.
constexpr int k_max_datasets = 4096;

// False when fewer bytes than the id remain at `pos`.
bool starts_with(const ByteReader& in, std::uint64_t pos, std::string_view id) {
  const auto b = in.Bytes(pos, id.size());
  return b && std::equal(b->begin(), b->end(), id.begin(),
                         [](std::uint8_t x, char c) { return x == static_cast<std::uint8_t>(c); });
}

std::string as_text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// UTF-8 when the bytes are valid UTF-8 and `utf8_allowed`, Windows-1252 otherwise.
std::string decode_text(std::span<const std::uint8_t> bytes, bool utf8_allowed) {
  std::string text = as_text(bytes);
  // Text that is not valid UTF-8 falls back to Windows-1252, which maps every byte, so no input is
  // rejected.
  if (utf8_allowed && est_utf8(text)) return text;
  return Windows1252ToUtf8(bytes);
}

// The whole span when it holds no zero byte.
std::span<const std::uint8_t> up_to_zero(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes.first(static_cast<std::size_t>(end - bytes.begin()));
}

// Fills what `from` has and `into` lacks.
void keep_first(IptcCaptions& into, const IptcCaptions& from) {
  // Fields already filled stay, so the first IPTC block that gives a text wins.
  if (into.ObjectName.empty()) into.ObjectName = from.ObjectName;
  if (into.Headline.empty()) into.Headline = from.Headline;
  if (into.CaptionAbstract.empty()) into.CaptionAbstract = from.CaptionAbstract;
}

// The image resource blocks of Photoshop APP13 data (after its "Photoshop 3.0" id): each IPTC
// block found is read in turn.
void read_photoshop_resources(const ByteReader& in, IptcCaptions& iptc) {
  static constexpr std::array<std::string_view, 5> k_signatures = {"8BIM", "PHUT", "AgHg", "DCSR",
                                                                   "MeSa"};
  std::uint64_t p = 0;
  for (int n = 0; n < k_max_datasets; ++n) {
    const bool known = std::any_of(k_signatures.begin(), k_signatures.end(),
                                   [&](std::string_view s) { return starts_with(in, p, s); });
    // Any other signature, including the end of the data, ends the walk.
    if (!known) return;
    const auto id = in.U16(p + 4, false);
    const auto name_length = in.U8(p + 6);
    if (!id || !name_length) return;
    // The name is a Pascal string padded to an even length, its length byte included.
    const std::uint64_t name_size = (std::uint64_t{*name_length} + 2) & ~std::uint64_t{1};
    const std::uint64_t size_pos = p + 6 + name_size;
    const auto size = in.U32(size_pos, false);
    if (!size) return;
    const auto data = in.Bytes(size_pos + 4, *size);
    if (!data) return;
    if (*id == k_resource_iptc) keep_first(iptc, ParseIptcRecords(*data));
    // The data is padded to an even length, so a 5-byte resource moves `p` on by 6 bytes past its
    // size field.
    p = size_pos + 4 + ((std::uint64_t{*size} + 1) & ~std::uint64_t{1});
  }
}

}  // namespace

IptcCaptions ParseIptcRecords(std::span<const std::uint8_t> block) {
  const ByteReader in(block);
  std::span<const std::uint8_t> object_name, headline, caption;
  bool have_object_name = false, have_headline = false, have_caption = false;
  bool utf8 = false;
  std::uint64_t p = 0;
  for (int n = 0; n < k_max_datasets; ++n) {
    // Each dataset starts with tag 0x1C, then record, dataset number and a 16-bit length. Any
    // other byte, or the end of the block, ends the parse.
    if (in.U8(p) != 0x1C) break;
    const auto record = in.U8(p + 1), dataset = in.U8(p + 2);
    const auto length_field = in.U16(p + 3, false);
    if (!record || !dataset || !length_field) break;
    std::uint64_t data_pos = p + 5;
    std::uint64_t length = *length_field;
    if (length & 0x8000) {
      // Extended dataset: the low 15 bits count the bytes of the real length.
      const std::uint64_t digits = length & 0x7FFF;
      const auto bytes = in.Bytes(data_pos, digits);
      // More than eight length bytes would not fit in 64 bits.
      if (!bytes || digits > 8) break;
      length = 0;
      for (const std::uint8_t b : *bytes) length = (length << 8) | b;
      data_pos += digits;
    }
    const auto data = in.Bytes(data_pos, length);
    if (!data) break;
    if (*record == 1 && *dataset == 90) {
      static constexpr std::array<std::uint8_t, 3> k_utf8 = {0x1B, 0x25, 0x47};  // ESC % G
      // The last 1:90 seen decides, and it applies to every text after the loop, whichever dataset
      // came first.
      utf8 =
          data->size() >= k_utf8.size() && std::equal(k_utf8.begin(), k_utf8.end(), data->begin());
    } else if (*record == 2) {
      auto take = [&](std::span<const std::uint8_t>& into, bool& have) {
        // The first occurrence is kept even when empty, so a later one cannot replace it.
        if (!have) into = *data;
        have = true;
      };
      if (*dataset == 5) take(object_name, have_object_name);
      if (*dataset == 105) take(headline, have_headline);
      if (*dataset == 120) take(caption, have_caption);
    }
    p = data_pos + length;
  }
  IptcCaptions out;
  out.ObjectName = decode_text(up_to_zero(object_name), utf8);
  out.Headline = decode_text(up_to_zero(headline), utf8);
  out.CaptionAbstract = decode_text(up_to_zero(caption), utf8);
  return out;
}

CaptionSegments ReadCaptionSegments(std::span<const std::uint8_t> bytes) {
  CaptionSegments out;
  const ByteReader in(bytes);
  if (!commence_par_soi(in)) return out;
  bool xmp_done = false;
  // Photoshop data may run over consecutive APP13 segments; they are read as one.
  std::vector<std::uint8_t> photoshop;
  // Concatenates the gathered APP13 data and parses it as one resource stream. Running it when a
  // run of Photoshop segments ends keeps separate runs apart.
  auto flush_photoshop = [&] {
    if (photoshop.empty()) return;
    read_photoshop_resources(ByteReader(photoshop), out.Iptc);
    photoshop.clear();
  };
  // A segment cut by the end of the loaded bytes is not read in part.
  ParcoursSegments parcours(in, k_regles_legendes);
  while (const auto s = parcours.suivant()) {
    const ByteReader segment = in.Slice(s->donnees(), s->fin());
    const bool is_photoshop = s->marqueur == k_app13 && starts_with(segment, 0, k_photoshop_id);
    if (!is_photoshop) flush_photoshop();
    if (is_photoshop) {
      if (const auto data = segment.Bytes(
              k_photoshop_id.size(),
              segment.size() - std::min<std::uint64_t>(segment.size(), k_photoshop_id.size()))) {
        photoshop.insert(photoshop.end(), data->begin(), data->end());
      }
    } else if (s->marqueur == k_app1 && !xmp_done && starts_with(segment, 0, k_xmp_id)) {
      xmp_done = true;
      if (const auto packet = segment.Bytes(k_xmp_id.size(), segment.size() - k_xmp_id.size())) {
        out.XmpPacket = as_text(*packet);
      }
    }
  }
  // Flushes a Photoshop run that lasts to the end of the walk.
  flush_photoshop();
  return out;
}

std::string NarrowText(std::span<const std::uint8_t> bytes) {
  return decode_text(up_to_zero(bytes), true);
}

std::string ImageDescriptionText(const ExifTag& tag) { return NarrowText(tag.Value); }

std::string UserCommentText(const ExifTag& tag, std::uint32_t byte_order) {
  const std::span<const std::uint8_t> value(tag.Value);
  // A value shorter than its 8-byte header gives no text.
  if (value.size() < 8) return {};
  const auto header = value.first(8);
  const auto text = value.subspan(8);
  auto header_is = [&](std::string_view code) {
    return std::equal(code.begin(), code.end(), header.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
  };
  auto blanks_from = [&](std::size_t i) {
    return std::all_of(header.begin() + static_cast<std::ptrdiff_t>(i), header.end(),
                       [](std::uint8_t b) { return b == 0 || b == ' '; });
  };
  // Undefined code (a zero first), or ASCII or nothing followed by blanks and zeros, as many
  // cameras write the header.
  std::string out;
  // A header whose first byte is zero, a header of blanks and zeros only, or "ASCII" followed by a
  // zero or blanks all give NarrowText. JIS and other codes fall through to an empty text.
  if (header[0] == 0 || blanks_from(0) ||
      (header_is("ASCII") && (header[5] == 0 || blanks_from(5)))) {
    out = NarrowText(text);
  } else if (header_is("UNICODE") && (header[7] == 0 || header[7] == ' ')) {
    // 0x4949 ("II") is the little-endian TIFF byte order.
    bool little_endian = byte_order == 0x4949;
    std::span<const std::uint8_t> units = text;
    if (units.size() >= 2 &&
        ((units[0] == 0xFF && units[1] == 0xFE) || (units[0] == 0xFE && units[1] == 0xFF))) {
      // A byte-order mark overrides the file's order and is dropped. For example, FE FF means
      // big-endian.
      little_endian = units[0] == 0xFF;
      units = units.subspan(2);
    }
    std::vector<std::uint8_t> le(units.begin(), units.end());
    if (!little_endian) {
      // Big-endian units are swapped pairwise, so WideBytesToText always gets little-endian bytes.
      // An odd last byte is left as it is.
      for (std::size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
    }
    out = WideBytesToText(le);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace galerion
