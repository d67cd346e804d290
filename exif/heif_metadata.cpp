// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/heif_metadata.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "exif/boites_isobmff.h"
#include "exif/format_fichier.h"
#include "exif/source_octets.h"

namespace galerion {
namespace {

// Item tables are small; a count above this is a hostile file, not a photo.
constexpr std::uint32_t k_max_items = 65536;
// Top-level boxes are a handful in a photo; the walk to `meta` reads no more headers than this.
constexpr std::uint64_t k_max_boites_haut = 1024;

// Returns the four bytes at `pos` as text, or an empty string when fewer than four remain. An item
// type compared with "Exif" or "mime" therefore never matches a cut-off field.
std::string FourCcText(const ByteReader& in, std::uint64_t pos) {
  const auto b = in.Bytes(pos, 4);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

// Reads a big-endian unsigned field of `size` bytes (0, 1, 2, 4 or 8) and moves `pos` past it.
// Size 0 gives 0 and leaves `pos` alone, which is how iloc fields declared absent are read. Any
// other size, or a read past the end, gives nullopt with `pos` unchanged.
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
    const auto x = in.U64(pos, false);
    if (!x) return std::nullopt;
    v = *x;
  } else if (size != 0) {
    return std::nullopt;
  }
  pos += size;
  return v;
}

// Item id → type ("Exif", "mime" for XMP when its content type says so).
std::map<std::uint32_t, std::string> ReadItemInfos(const ByteReader& in, const Boite& iinf) {
  std::map<std::uint32_t, std::string> types;
  const auto version = in.U8(iinf.contenu);
  if (!version) return types;
  // iinf is a full box (version byte and three flag bytes), then an entry count: 16 bits in
  // version 0, 32 bits otherwise. For version 0 the infe children start at contenu + 6.
  const std::uint64_t first = iinf.contenu + 4 + (*version == 0 ? 2 : 4);
  ParcoursBoites(in).enfants(first, iinf.fin, [&](const Boite& infe) {
    // Children other than infe, and entries past k_max_items, are passed over without stopping the
    // walk.
    if (infe.type != FourCc("infe") || types.size() >= k_max_items) return true;
    const auto v = in.U8(infe.contenu);
    // infe versions 0 and 1 have no item_type field, so they cannot name an Exif or XMP item.
    if (!v || *v < 2) return true;
    std::uint64_t p = infe.contenu + 4;
    std::uint32_t id = 0;
    // Version 2 has a 16-bit item id; version 3 and later have a 32-bit one.
    if (*v == 2) {
      const auto x = in.U16(p, false);
      if (!x) return true;
      id = *x;
      p += 2;
    } else {
      const auto x = in.U32(p, false);
      if (!x) return true;
      id = *x;
      p += 4;
    }
    p += 2;  // protection index
    std::string type = FourCcText(in, p);
    if (type == "mime") {
      // item_name then content_type, both NUL-terminated.
      p += 4;
      std::string texts[2];
      for (auto& t : texts) {
        // Each string ends at a NUL, at the end of the infe box, or at the end of the bytes. The
        // `++p` below steps over the terminator, so the second pass starts on content_type.
        for (auto c = in.U8(p); c && *c != 0 && p < infe.fin; c = in.U8(++p)) {
          t.push_back(static_cast<char>(*c));
        }
        ++p;
      }
      // Mime items other than RDF/XML get an empty type and are not recorded.
      type = texts[1] == "application/rdf+xml" ? "xmp" : "";
    }
    // emplace keeps the first entry when an id is repeated.
    if (!type.empty()) types.emplace(id, type);
    return true;
  });
  return types;
}

// Item id → its extents in the file (construction method 0 only).
std::map<std::uint32_t, std::vector<HeifExtent>> ReadItemLocations(const ByteReader& in,
                                                                   const Boite& iloc) {
  std::map<std::uint32_t, std::vector<HeifExtent>> places;
  const auto version = in.U8(iloc.contenu);
  const auto sizes1 = in.U8(iloc.contenu + 4), sizes2 = in.U8(iloc.contenu + 5);
  // The size byte holds offset_size in its high nibble and length_size in its low one. The next
  // byte holds base_offset_size and, from version 1 on, index_size; in version 0 that low nibble
  // is not read. Versions above 2 give an empty map.
  if (!version || !sizes1 || !sizes2 || *version > 2) return places;
  const unsigned offset_size = *sizes1 >> 4, length_size = *sizes1 & 15;
  const unsigned base_size = *sizes2 >> 4, index_size = *version == 0 ? 0 : *sizes2 & 15;
  std::uint64_t p = iloc.contenu + 6;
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
  // A field cut short returns the locations gathered so far rather than none.
  for (std::uint32_t i = 0; i < count && i < k_max_items && p < iloc.fin; ++i) {
    const auto id = ReadSized(in, p, *version < 2 ? 2 : 4);
    if (!id) return places;
    unsigned method = 0;
    if (*version >= 1) {
      const auto m = in.U16(p, false);
      if (!m) return places;
      // In versions 1 and 2, construction_method is the low four bits of the 16-bit field after
      // the id.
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
      // Extents are stored as absolute file offsets. For example, base 1000 and extent offset 24
      // give offset 1024.
      list.push_back({*base + *offset, *length});
    }
    // Items built with another method (idat, or from other items) are parsed only to move `p` past
    // them. An item with an overflowing extent is dropped as a whole, and a repeated id keeps its
    // first locations.
    if (method == 0 && valid) places.emplace(static_cast<std::uint32_t>(*id), std::move(list));
  }
  return places;
}

// Walks the top-level boxes from offset 0 and keeps the first meta box. Later boxes are still
// visited, but they do not replace it.
std::optional<Boite> FindMeta(const ByteReader& in) {
  std::optional<Boite> meta;
  ParcoursBoites(in).enfants(0, in.size(), [&](const Boite& b) {
    if (!meta && b.type == FourCc("meta")) meta = b;
    return true;
  });
  return meta;
}

// Appends an APP1 segment: marker FF E1, then a big-endian length that counts its own two bytes,
// the signature and the body. For example, the 29-byte XMP signature and a 1000-byte body give
// 1031 (04 07). An empty body, or a segment over 0xFFFF, appends nothing.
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

// Defers to format_fichier, so a file whose brands make it AVIF is not HEIF here, even with mif1
// among them.
bool IsHeif(std::span<const std::uint8_t> head) {
  return format_fichier(head) == FormatFichier::heif;
}

std::vector<std::uint8_t> HeifMetaBox(const SourceOctets& file, std::uint64_t max) {
  std::optional<Boite> meta;
  // The walk stops at the first meta box, and it reads at most k_max_boites_haut headers.
  ParcoursBoites(file, k_max_boites_haut).enfants(0, file.size(), [&](const Boite& b) {
    if (b.type == FourCc("meta")) meta = b;
    return !meta;
  });
  // The size is checked against `max` before reading, so a box that declares a huge length is
  // never allocated.
  if (!meta || meta->fin - meta->debut > max) return {};
  std::vector<std::uint8_t> bytes =
      file.Read(meta->debut, static_cast<std::size_t>(meta->fin - meta->debut));
  // A short read (a file shorter than its box claims) gives an empty result.
  if (bytes.size() != meta->fin - meta->debut) return {};
  return bytes;
}

HeifMetadataItems FindHeifMetadata(std::span<const std::uint8_t> head) {
  HeifMetadataItems items;
  const ByteReader in(head);
  const auto meta = FindMeta(in);
  if (!meta) return items;
  std::optional<Boite> iinf, iloc;
  // meta is a full box, so its children start four bytes past its content.
  ParcoursBoites(in).enfants(meta->contenu + 4, meta->fin, [&](const Boite& b) {
    if (b.type == FourCc("iinf") && !iinf) iinf = b;
    if (b.type == FourCc("iloc") && !iloc) iloc = b;
    return true;
  });
  if (!iinf || !iloc) return items;
  const auto types = ReadItemInfos(in, *iinf);
  const auto places = ReadItemLocations(in, *iloc);
  // `types` is ordered by id, so the Exif and XMP chosen are the lowest-numbered ones that have a
  // recorded location.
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
  std::optional<Boite> pitm, iprp;
  ParcoursBoites parcours(in);
  parcours.enfants(meta->contenu + 4, meta->fin, [&](const Boite& b) {
    if (b.type == FourCc("pitm") && !pitm) pitm = b;
    if (b.type == FourCc("iprp") && !iprp) iprp = b;
    return true;
  });
  if (!pitm || !iprp) return {};
  const auto pitm_version = in.U8(pitm->contenu);
  std::uint64_t p = pitm->contenu + 4;
  // The primary item id from pitm is 16 bits in version 0 and 32 bits otherwise.
  const auto primary = pitm_version ? ReadSized(in, p, *pitm_version == 0 ? 2 : 4) : std::nullopt;
  if (!primary) return {};
  // ipma refers to these properties by 1-based position, so their order must be kept.
  std::vector<Boite> properties;  // ipco's children, numbered from 1
  std::optional<Boite> ipma;
  parcours.enfants(iprp->contenu, iprp->fin, [&](const Boite& b) {
    if (b.type == FourCc("ipco") && properties.empty()) {
      parcours.enfants(b.contenu, b.fin, [&](const Boite& c) {
        if (properties.size() < k_max_items) properties.push_back(c);
        return true;
      });
    }
    if (b.type == FourCc("ipma") && !ipma) ipma = b;
    return true;
  });
  if (!ipma) return {};
  const auto version = in.U8(ipma->contenu), flags = in.U8(ipma->contenu + 3);
  const auto count = in.U32(ipma->contenu + 4, false);
  if (!version || !flags || !count) return {};
  // Flag bit 0 selects two-byte association entries with 15-bit indices; otherwise entries are one
  // byte with 7-bit indices. The top bit (essential) is masked off below.
  const bool wide = (*flags & 1) != 0;
  HeifSize size;
  std::optional<HeifSize> clap;
  bool turned = false;
  p = ipma->contenu + 8;
  for (std::uint32_t i = 0; i < *count && i < k_max_items && p < ipma->fin; ++i) {
    // Associations of every item are read to move `p`, but only those of the primary item are
    // used.
    const auto item = ReadSized(in, p, *version < 1 ? 2 : 4);
    const auto n = in.U8(p);
    if (!item || !n) return {};
    ++p;
    for (unsigned a = 0; a < *n; ++a) {
      const auto raw = ReadSized(in, p, wide ? 2 : 1);
      if (!raw) return {};
      // For example, the one-byte entry 0x83 has the essential bit set and index 3, which is
      // properties[2]. Index 0 means no property.
      const std::uint64_t index = *raw & (wide ? 0x7FFF : 0x7F);
      if (*item != *primary || index == 0 || index > properties.size()) continue;
      const Boite& prop = properties[index - 1];
      if (prop.type == FourCc("ispe")) {
        // ispe is a full box: width and height follow its four bytes of version and flags.
        const auto w = in.U32(prop.contenu + 4, false), h = in.U32(prop.contenu + 8, false);
        if (w && h) size = {*w, *h};
      } else if (prop.type == FourCc("irot")) {
        const auto angle = in.U8(prop.contenu);
        // irot's low bits count anticlockwise quarter turns; an odd count swaps the sides.
        if (angle) turned = (*angle & 1) != 0;
      } else if (prop.type == FourCc("clap")) {
        // The clean aperture: the picture shown is cropped to it, as libheif decodes it.
        const auto wn = in.U32(prop.contenu, false), wd = in.U32(prop.contenu + 4, false);
        const auto hn = in.U32(prop.contenu + 8, false), hd = in.U32(prop.contenu + 12, false);
        if (wn && wd && hn && hd && *wd != 0 && *hd != 0) {
          // Rounded division. For example, 8063/2 gives (8063 + 1) / 2 = 4032. The swap below uses
          // `turned` as set by the associations read before this one.
          clap = {static_cast<std::uint32_t>((std::uint64_t{*wn} + *wd / 2) / *wd),
                  static_cast<std::uint32_t>((std::uint64_t{*hn} + *hd / 2) / *hd)};
          // Given after a quarter turn, its sides are those of the turned picture.
          if (turned) std::swap(clap->width, clap->height);
        }
      }
    }
  }
  // The crop applies only when ispe gave a size, and it never exceeds it. For example, ispe
  // 4032×3024 with a quarter turn and clap 3000×4000 gives clap 4000×3000, the crop 4000×3000, and
  // then 3000×4000 after the swap below.
  if (clap && size.width != 0 && clap->width >= 1 && clap->height >= 1) {
    size = {std::min(clap->width, size.width), std::min(clap->height, size.height)};
  }
  if (turned) std::swap(size.width, size.height);
  return size;
}

std::vector<std::uint8_t> HeifMetadataAsJpegHead(std::span<const std::uint8_t> exif_item,
                                                 std::span<const std::uint8_t> xmp) {
  // The SOI (FF D8) and EOI (FF D9) markers frame the segments, so the JPEG readers walk them as a
  // file head.
  std::vector<std::uint8_t> out{0xFF, 0xD8};
  const ByteReader in(exif_item);
  const auto begins_with = [&](std::uint64_t at, std::string_view s) {
    const auto b = in.Bytes(at, s.size());
    return b && std::equal(b->begin(), b->end(), s.begin(), [](std::uint8_t x, char c) {
             return x == static_cast<std::uint8_t>(c);
           });
  };
  std::optional<std::uint64_t> start;
  // Some writers store the TIFF header, or "Exif\0\0" and the header, without the offset
  // field; neither can be read as a plausible offset, so the forms are told apart safely.
  if (begins_with(0, std::string_view("II*\0", 4)) ||
      begins_with(0, std::string_view("MM\0*", 4))) {
    start = 0;
  } else if (begins_with(0, std::string_view("Exif\0\0", 6))) {
    start = 6;
  } else if (const auto skip = in.U32(0, false)) {
    // The TIFF header follows the offset field by `skip` bytes (often an "Exif\0\0" prefix).
    start = 4 + std::uint64_t{*skip};
  }
  // A start at or past the end, such as a wild offset, leaves the Exif segment out.
  if (start && *start < in.size()) {
    AppendSegment(out, std::string_view("Exif\0\0", 6), *in.Bytes(*start, in.size() - *start));
  }
  // The XMP signature is 29 bytes, its trailing NUL included, as JPEG readers expect.
  AppendSegment(out, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29), xmp);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace galerion
