#include "exif/heif_metadata.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "exif/byte_reader.h"

namespace galerion {
namespace {

// Brands of HEIF still images; AVIF and video brands are not photos this program decodes.
constexpr std::array<std::string_view, 8> k_brands{"heic", "heix", "heim", "heis",
                                                   "hevc", "hevx", "mif1", "msf1"};
// Item tables are small; a count above this is a hostile file, not a photo.
constexpr std::uint32_t k_max_items = 65536;

std::string FourCc(const ByteReader& in, std::uint64_t pos) {
  const auto b = in.Bytes(pos, 4);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

struct Box {
  std::string type;
  std::uint64_t start = 0;    // of the header
  std::uint64_t content = 0;  // of what follows the header
  std::uint64_t end = 0;      // may lie past the loaded bytes
};

// The box at pos, or nullopt when its header does not fit or its size is impossible.
std::optional<Box> ReadBox(const ByteReader& in, std::uint64_t pos, std::uint64_t limit) {
  const auto size32 = in.U32(pos, false);
  if (!size32 || !in.Has(pos, 8)) return std::nullopt;
  Box b{FourCc(in, pos + 4), pos, pos + 8, 0};
  std::uint64_t size = *size32;
  if (size == 1) {
    const auto high = in.U32(pos + 8, false), low = in.U32(pos + 12, false);
    if (!high || !low) return std::nullopt;
    size = (std::uint64_t{*high} << 32) | *low;
    b.content = pos + 16;
  } else if (size == 0) {
    size = limit - pos;
  }
  if (size < b.content - pos || size > limit - pos) return std::nullopt;
  b.end = pos + size;
  return b;
}

// Calls f(box) for each child box between begin and end.
template <typename F>
void ForEachBox(const ByteReader& in, std::uint64_t begin, std::uint64_t end, F f) {
  std::uint64_t p = begin;
  while (p < end) {
    const auto b = ReadBox(in, p, end);
    if (!b) return;
    f(*b);
    p = b->end;
  }
}

std::optional<std::uint64_t> ReadSized(const ByteReader& in, std::uint64_t& pos, unsigned size) {
  std::uint64_t v = 0;
  if (size == 1) {
    const auto x = in.U8(pos);
    if (!x) return std::nullopt;
    v = *x;
  } else if (size == 2) {
    const auto x = in.U16(pos, false);
    if (!x) return std::nullopt;
    v = *x;
  } else if (size == 4) {
    const auto x = in.U32(pos, false);
    if (!x) return std::nullopt;
    v = *x;
  } else if (size == 8) {
    const auto hi = in.U32(pos, false), lo = in.U32(pos + 4, false);
    if (!hi || !lo) return std::nullopt;
    v = (std::uint64_t{*hi} << 32) | *lo;
  } else if (size != 0) {
    return std::nullopt;
  }
  pos += size;
  return v;
}

// Item id → type ("Exif", "mime" for XMP when its content type says so).
std::map<std::uint32_t, std::string> ReadItemInfos(const ByteReader& in, const Box& iinf) {
  std::map<std::uint32_t, std::string> types;
  const auto version = in.U8(iinf.content);
  if (!version) return types;
  const std::uint64_t first = iinf.content + 4 + (*version == 0 ? 2 : 4);
  ForEachBox(in, first, iinf.end, [&](const Box& infe) {
    if (infe.type != "infe" || types.size() >= k_max_items) return;
    const auto v = in.U8(infe.content);
    if (!v || *v < 2) return;
    std::uint64_t p = infe.content + 4;
    std::uint32_t id = 0;
    if (*v == 2) {
      const auto x = in.U16(p, false);
      if (!x) return;
      id = *x;
      p += 2;
    } else {
      const auto x = in.U32(p, false);
      if (!x) return;
      id = *x;
      p += 4;
    }
    p += 2;  // protection index
    std::string type = FourCc(in, p);
    if (type == "mime") {
      // item_name then content_type, both NUL-terminated.
      p += 4;
      std::string texts[2];
      for (auto& t : texts) {
        for (auto c = in.U8(p); c && *c != 0 && p < infe.end; c = in.U8(++p)) {
          t.push_back(static_cast<char>(*c));
        }
        ++p;
      }
      type = texts[1] == "application/rdf+xml" ? "xmp" : "";
    }
    if (!type.empty()) types.emplace(id, type);
  });
  return types;
}

// Item id → its extents in the file (construction method 0 only).
std::map<std::uint32_t, std::vector<HeifExtent>> ReadItemLocations(const ByteReader& in,
                                                                   const Box& iloc) {
  std::map<std::uint32_t, std::vector<HeifExtent>> places;
  const auto version = in.U8(iloc.content);
  const auto sizes1 = in.U8(iloc.content + 4), sizes2 = in.U8(iloc.content + 5);
  if (!version || !sizes1 || !sizes2 || *version > 2) return places;
  const unsigned offset_size = *sizes1 >> 4, length_size = *sizes1 & 15;
  const unsigned base_size = *sizes2 >> 4, index_size = *version == 0 ? 0 : *sizes2 & 15;
  std::uint64_t p = iloc.content + 6;
  std::uint32_t count = 0;
  if (*version < 2) {
    const auto c = in.U16(p, false);
    if (!c) return places;
    count = *c;
    p += 2;
  } else {
    const auto c = in.U32(p, false);
    if (!c) return places;
    count = *c;
    p += 4;
  }
  for (std::uint32_t i = 0; i < count && i < k_max_items && p < iloc.end; ++i) {
    const auto id = ReadSized(in, p, *version < 2 ? 2 : 4);
    if (!id) return places;
    unsigned method = 0;
    if (*version >= 1) {
      const auto m = in.U16(p, false);
      if (!m) return places;
      method = *m & 15;
      p += 2;
    }
    p += 2;  // data reference index
    const auto base = ReadSized(in, p, base_size);
    const auto extents = in.U16(p, false);
    if (!base || !extents) return places;
    p += 2;
    std::vector<HeifExtent> list;
    bool valid = true;
    for (unsigned e = 0; e < *extents; ++e) {
      if (!ReadSized(in, p, index_size)) return places;
      const auto offset = ReadSized(in, p, offset_size);
      const auto length = ReadSized(in, p, length_size);
      if (!offset || !length) return places;
      // A sum that overflows is no place in a file.
      if (*offset > UINT64_MAX - *base) valid = false;
      list.push_back({*base + *offset, *length});
    }
    if (method == 0 && valid) places.emplace(static_cast<std::uint32_t>(*id), std::move(list));
  }
  return places;
}

std::optional<Box> FindMeta(const ByteReader& in) {
  std::optional<Box> meta;
  ForEachBox(in, 0, in.size(), [&](const Box& b) {
    if (!meta && b.type == "meta") meta = b;
  });
  return meta;
}

void AppendSegment(std::vector<std::uint8_t>& out, std::string_view signature,
                   std::span<const std::uint8_t> body) {
  const std::size_t length = 2 + signature.size() + body.size();
  if (body.empty() || length > 0xFFFF) return;
  out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                         static_cast<std::uint8_t>(length & 0xFF)});
  out.insert(out.end(), signature.begin(), signature.end());
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

bool IsHeif(std::span<const std::uint8_t> head) {
  const ByteReader in(head);
  const auto size = in.U32(0, false);
  if (!size || FourCc(in, 4) != "ftyp" || *size < 16) return false;
  const std::uint64_t end = std::min<std::uint64_t>(*size, in.size());
  auto known = [](const std::string& brand) {
    for (const auto b : k_brands) {
      if (brand == b) return true;
    }
    return false;
  };
  if (known(FourCc(in, 8))) return true;
  for (std::uint64_t p = 16; p + 4 <= end; p += 4) {
    if (known(FourCc(in, p))) return true;
  }
  return false;
}

std::uint64_t HeifMetaEnd(std::span<const std::uint8_t> head) {
  const ByteReader in(head);
  std::uint64_t end = 0;
  std::uint64_t p = 0;
  // Only box headers are needed here, so a box may end past the loaded bytes.
  while (end == 0) {
    const auto b = ReadBox(in, p, UINT64_MAX);
    if (!b) break;
    if (b->type == "meta") end = b->end;
    p = b->end;
  }
  return end;
}

HeifMetadataItems FindHeifMetadata(std::span<const std::uint8_t> head) {
  HeifMetadataItems items;
  const ByteReader in(head);
  const auto meta = FindMeta(in);
  if (!meta) return items;
  std::optional<Box> iinf, iloc;
  ForEachBox(in, meta->content + 4, meta->end, [&](const Box& b) {
    if (b.type == "iinf" && !iinf) iinf = b;
    if (b.type == "iloc" && !iloc) iloc = b;
  });
  if (!iinf || !iloc) return items;
  const auto types = ReadItemInfos(in, *iinf);
  const auto places = ReadItemLocations(in, *iloc);
  for (const auto& [id, type] : types) {
    const auto place = places.find(id);
    if (place == places.end()) continue;
    if (type == "Exif" && items.exif.empty()) items.exif = place->second;
    if (type == "xmp" && items.xmp.empty()) items.xmp = place->second;
  }
  return items;
}

HeifSize HeifUprightSize(std::span<const std::uint8_t> head) {
  const ByteReader in(head);
  const auto meta = FindMeta(in);
  if (!meta) return {};
  std::optional<Box> pitm, iprp;
  ForEachBox(in, meta->content + 4, meta->end, [&](const Box& b) {
    if (b.type == "pitm" && !pitm) pitm = b;
    if (b.type == "iprp" && !iprp) iprp = b;
  });
  if (!pitm || !iprp) return {};
  const auto pitm_version = in.U8(pitm->content);
  std::uint64_t p = pitm->content + 4;
  const auto primary = pitm_version ? ReadSized(in, p, *pitm_version == 0 ? 2 : 4) : std::nullopt;
  if (!primary) return {};
  std::vector<Box> properties;  // ipco's children, numbered from 1
  std::optional<Box> ipma;
  ForEachBox(in, iprp->content, iprp->end, [&](const Box& b) {
    if (b.type == "ipco" && properties.empty()) {
      ForEachBox(in, b.content, b.end, [&](const Box& c) {
        if (properties.size() < k_max_items) properties.push_back(c);
      });
    }
    if (b.type == "ipma" && !ipma) ipma = b;
  });
  if (!ipma) return {};
  const auto version = in.U8(ipma->content), flags = in.U8(ipma->content + 3);
  const auto count = in.U32(ipma->content + 4, false);
  if (!version || !flags || !count) return {};
  const bool wide = (*flags & 1) != 0;
  HeifSize size;
  bool turned = false;
  p = ipma->content + 8;
  for (std::uint32_t i = 0; i < *count && i < k_max_items && p < ipma->end; ++i) {
    const auto item = ReadSized(in, p, *version < 1 ? 2 : 4);
    const auto n = in.U8(p);
    if (!item || !n) return {};
    ++p;
    for (unsigned a = 0; a < *n; ++a) {
      const auto raw = ReadSized(in, p, wide ? 2 : 1);
      if (!raw) return {};
      const std::uint64_t index = *raw & (wide ? 0x7FFF : 0x7F);
      if (*item != *primary || index == 0 || index > properties.size()) continue;
      const Box& prop = properties[index - 1];
      if (prop.type == "ispe") {
        const auto w = in.U32(prop.content + 4, false), h = in.U32(prop.content + 8, false);
        if (w && h) size = {*w, *h};
      } else if (prop.type == "irot") {
        const auto angle = in.U8(prop.content);
        if (angle) turned = (*angle & 1) != 0;
      }
    }
  }
  if (turned) std::swap(size.width, size.height);
  return size;
}

std::vector<std::uint8_t> HeifMetadataAsJpegHead(std::span<const std::uint8_t> exif_item,
                                                 std::span<const std::uint8_t> xmp) {
  std::vector<std::uint8_t> out{0xFF, 0xD8};
  const ByteReader in(exif_item);
  if (const auto skip = in.U32(0, false)) {
    // The TIFF header follows the offset field by `skip` bytes (often an "Exif\0\0" prefix).
    const std::uint64_t start = 4 + std::uint64_t{*skip};
    if (start < in.size()) {
      AppendSegment(out, std::string_view("Exif\0\0", 6), *in.Bytes(start, in.size() - start));
    }
  }
  AppendSegment(out, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29), xmp);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace galerion
