// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/video_metadata.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "exif/EXIF_Utils.h"
#include "exif/boites_isobmff.h"
#include "exif/format_fichier.h"
#include "exif/jpeg_captions.h"
#include "exif/video_date.h"

namespace galerion {
namespace {

// Real files hold a few dozen boxes where the reader looks; this bounds the reads a crafted
// file can ask for with thousands of tiny boxes.
constexpr int k_max_boxes = 16384;
// Texts are a few words; a larger box is not a caption.
constexpr std::size_t k_max_text_box = std::size_t{64} << 10;
constexpr std::size_t k_max_keys_box = std::size_t{1} << 20;
constexpr std::uint32_t k_max_keys = 4096;

// The '©' of QuickTime's text atoms is byte 0xA9.
constexpr std::uint32_t Copyright(std::string_view t) {
  return 0xA9000000u | (FourCc(t) & 0x00FFFFFFu);
}

constexpr std::uint32_t k_moov = FourCc("moov"), k_mvhd = FourCc("mvhd"), k_trak = FourCc("trak"),
                        k_tkhd = FourCc("tkhd"), k_mdia = FourCc("mdia"), k_hdlr = FourCc("hdlr"),
                        k_minf = FourCc("minf"), k_stbl = FourCc("stbl"), k_stsd = FourCc("stsd"),
                        k_udta = FourCc("udta"), k_meta = FourCc("meta"), k_keys = FourCc("keys"),
                        k_ilst = FourCc("ilst"), k_data = FourCc("data"), k_vide = FourCc("vide"),
                        k_desc = FourCc("desc");
constexpr std::uint32_t k_titl = FourCc("titl"), k_dscp = FourCc("dscp"), k_uuid = FourCc("uuid"),
                        k_xmp = FourCc("XMP_");
// The UUID of a 'uuid' box that holds an XMP packet.
constexpr std::array<std::uint8_t, 16> k_uuid_xmp = {
    0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9, 0x42, 0xE8, 0x9C, 0x71, 0x99, 0x94, 0x91, 0xE3, 0xAF, 0xAC};
constexpr std::size_t k_max_xmp = std::size_t{1} << 20;
constexpr std::uint32_t k_nam = Copyright("xnam"), k_cmt = Copyright("xcmt"),
                        k_des = Copyright("xdes"), k_day = Copyright("xday");

// Where each text may come from; for each fact the first non-empty one in this order is kept.
enum Slot {
  udta_title,
  gpp_title,
  ilst_title,
  key_title,
  key_description,
  key_comment,
  udta_comment,
  udta_description,
  gpp_description,
  ilst_comment,
  ilst_description,
  key_date,
  udta_date,
  ilst_date,
  slot_count
};

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return ByteReader(b).U32(at, false).value_or(0);
}

// QuickTime's texts: 8-bit as the photo readers take them, unless a byte-order mark announces
// UTF-16.
std::string Text(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    return Utf16BeToText(bytes.subspan(2));
  }
  return NarrowText(bytes);
}

bool Blank(const std::string& t) {
  return std::all_of(t.begin(), t.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The text of a 'data' box's content: type (4 bytes), locale (4), then the value. Types 1 and
// 4 are UTF-8, 2 and 5 UTF-16; numbers and pictures are not texts.
std::string DataText(const std::vector<std::uint8_t>& c) {
  if (c.size() < 8) return {};
  const std::uint32_t type = Be32(c, 0) & 0x00FFFFFF;
  const std::span<const std::uint8_t> value = std::span(c).subspan(8);
  if (type == 1 || type == 4) return Text(value);
  if (type == 2 || type == 5) return Utf16BeToText(value);
  return {};
}

class MovieReader {
 public:
  explicit MovieReader(const SourceOctets& file) : walker_(file, k_max_boxes) {}

  std::optional<VideoMetadata> Read(std::uint64_t file_size) {
    std::optional<Boite> moov;
    walker_.enfants(0, file_size, [&](const Boite& b) {
      if (b.type == k_moov) moov = b;
      return !moov;
    });
    if (!moov) return std::nullopt;
    // XMP in a top-level uuid box may lie after the media data, as the movie box may.
    walker_.enfants(0, file_size, [&](const Boite& b) {
      if (b.type == k_uuid && xmp_.empty()) {
        const auto c = walker_.contenu(b, k_max_xmp);
        if (c.size() > 16 && std::equal(k_uuid_xmp.begin(), k_uuid_xmp.end(), c.begin())) {
          xmp_.assign(c.begin() + 16, c.end());
        }
      }
      return true;
    });
    walker_.enfants(moov->contenu, moov->fin, [&](const Boite& b) {
      if (b.type == k_mvhd) MovieHeader(b);
      if (b.type == k_trak && !track_done_) Track(b);
      if (b.type == k_udta) UserData(b);
      if (b.type == k_meta) Meta(b);
      return true;
    });
    return Result();
  }

 private:
  void Keep(Slot slot, std::string text) {
    if (texts_[slot].empty() && !Blank(text)) texts_[slot] = std::move(text);
  }

  void MovieHeader(const Boite& b) {
    const auto c = walker_.debut_contenu(b, 32);
    const ByteReader in(c);
    const auto version = in.U8(0);
    if (!version) return;
    std::optional<std::uint64_t> created, duration;
    std::optional<std::uint32_t> timescale;
    if (*version == 1) {
      created = in.U64(4, false);
      timescale = in.U32(20, false);
      const auto d = in.U64(24, false);
      if (d && *d != UINT64_MAX) duration = *d;
    } else {
      created = in.U32(4, false);
      timescale = in.U32(12, false);
      const auto d = in.U32(16, false);
      if (d && *d != UINT32_MAX) duration = *d;
    }
    if (created) created_ = *created;
    if (timescale && *timescale != 0 && duration) {
      duration_ = static_cast<double>(*duration) / *timescale;
    }
  }

  void Track(const Boite& trak) {
    std::optional<Boite> tkhd;
    bool video = false;
    std::uint32_t entry_width = 0, entry_height = 0;
    walker_.enfants(trak.contenu, trak.fin, [&](const Boite& b) {
      if (b.type == k_tkhd && !tkhd) tkhd = b;
      if (b.type == k_mdia) {
        walker_.enfants(b.contenu, b.fin, [&](const Boite& m) {
          if (m.type == k_hdlr) {
            const auto c = walker_.debut_contenu(m, 12);
            video = c.size() == 12 && Be32(c, 8) == k_vide;
          }
          if (m.type == k_minf) SampleEntrySize(m, entry_width, entry_height);
          return true;
        });
      }
      return true;
    });
    if (!video) return;
    track_done_ = true;
    if (tkhd) TrackHeader(*tkhd);
    if (width_ == 0 || height_ == 0) {
      // No size in the track header: the picture's own, turned as the track says.
      width_ = entry_width;
      height_ = entry_height;
      if (rotation_ == 90 || rotation_ == 270) std::swap(width_, height_);
    }
  }

  // The width and height of the first sample description of minf/stbl/stsd.
  void SampleEntrySize(const Boite& minf, std::uint32_t& width, std::uint32_t& height) {
    walker_.enfants(minf.contenu, minf.fin, [&](const Boite& s) {
      if (s.type != k_stbl) return true;
      walker_.enfants(s.contenu, s.fin, [&](const Boite& d) {
        if (d.type != k_stsd) return true;
        // version and flags, count, entry size and format, then 24 bytes before the size.
        const auto c = walker_.debut_contenu(d, 44);
        const ByteReader in(c);
        const auto w = in.U16(40, false), h = in.U16(42, false);
        if (w && h && *w != 0 && *h != 0) {
          width = *w;
          height = *h;
        }
        return false;
      });
      return false;
    });
  }

  void TrackHeader(const Boite& b) {
    const auto c = walker_.debut_contenu(b, 96);
    const ByteReader in(c);
    const auto version = in.U8(0);
    if (!version) return;
    const std::uint64_t matrix = *version == 1 ? 52 : 40;
    const auto a = in.U32(matrix, false), bb = in.U32(matrix + 4, false);
    const auto cc = in.U32(matrix + 12, false), d = in.U32(matrix + 16, false);
    const auto w = in.U32(matrix + 36, false), h = in.U32(matrix + 40, false);
    if (a && bb && cc && d) {
      // 16.16 fixed-point numbers; only the quarter turns change what is shown.
      const auto sa = static_cast<std::int32_t>(*a), sb = static_cast<std::int32_t>(*bb);
      const auto sc = static_cast<std::int32_t>(*cc), sd = static_cast<std::int32_t>(*d);
      if (sa == 0 && sd == 0 && sb > 0 && sc < 0) rotation_ = 90;
      if (sa == 0 && sd == 0 && sb < 0 && sc > 0) rotation_ = 270;
      if (sb == 0 && sc == 0 && sa < 0 && sd < 0) rotation_ = 180;
    }
    if (w && h) {
      // Rounded to whole pixels.
      width_ = static_cast<std::uint32_t>((std::uint64_t{*w} + 0x8000) >> 16);
      height_ = static_cast<std::uint32_t>((std::uint64_t{*h} + 0x8000) >> 16);
      if (rotation_ == 90 || rotation_ == 270) std::swap(width_, height_);
    }
  }

  void UserData(const Boite& udta) {
    walker_.enfants(udta.contenu, udta.fin, [&](const Boite& b) {
      if (b.type == k_meta) {
        Meta(b);
      } else if (b.type == k_titl || b.type == k_dscp) {
        Keep(b.type == k_titl ? gpp_title : gpp_description, GppText(b));
      } else if (b.type == k_xmp && xmp_.empty()) {
        const auto c = walker_.contenu(b, k_max_xmp);
        xmp_.assign(c.begin(), c.end());
      } else if (b.type == k_nam || b.type == k_cmt || b.type == k_des || b.type == k_day) {
        const std::string t = UserText(b);
        Keep(b.type == k_nam   ? udta_title
             : b.type == k_cmt ? udta_comment
             : b.type == k_des ? udta_description
                               : udta_date,
             t);
      }
      return true;
    });
  }

  // A text atom of the user data: QuickTime's list of (size, language, text) entries, the first
  // non-empty one; or, as some tools write it, a 'data' box as in an item list.
  std::string UserText(const Boite& b) {
    const auto c = walker_.contenu(b, k_max_text_box);
    if (c.size() >= 16 && Be32(c, 4) == k_data) return ItemText(b);
    const ByteReader in(c);
    std::uint64_t p = 0;
    while (const auto size = in.U16(p, false)) {
      const auto text = in.Bytes(p + 4, *size);
      if (!text) break;
      std::string t = Text(*text);
      if (!Blank(t)) return t;
      p += 4 + std::uint64_t{*size};
    }
    return {};
  }

  // 3GPP's text boxes: version and flags, a pad bit and a packed language code, then a text
  // ended by a NUL, UTF-16 when it opens with a byte-order mark.
  std::string GppText(const Boite& b) {
    const auto c = walker_.contenu(b, k_max_text_box);
    if (c.size() <= 6) return {};
    std::span<const std::uint8_t> t = std::span(c).subspan(6);
    const bool utf16 = t.size() >= 2 && t[0] == 0xFE && t[1] == 0xFF;
    if (!utf16) {
      return NarrowText(
          t.first(static_cast<std::size_t>(std::find(t.begin(), t.end(), 0) - t.begin())));
    }
    std::size_t n = 2;
    while (n + 1 < t.size() && (t[n] != 0 || t[n + 1] != 0)) n += 2;
    return Text(t.first(n));
  }

  // The first text of an item's 'data' boxes.
  std::string ItemText(const Boite& item) {
    std::string text;
    walker_.enfants(item.contenu, item.fin, [&](const Boite& d) {
      if (d.type == k_data) text = DataText(walker_.contenu(d, k_max_text_box));
      return Blank(text);
    });
    return text;
  }

  // A metadata box: an item list named by four-character codes, or by the indices of its key
  // list (QuickTime's keys, "com.apple.quicktime.creationdate"...).
  void Meta(const Boite& meta) {
    // Inside udta it carries a version and flags; QuickTime's own in moov does not.
    const auto first = walker_.debut_contenu(meta, 12);
    std::uint64_t begin = meta.contenu;
    if (first.size() >= 12 && Be32(first, 4) != k_hdlr && Be32(first, 0) == 0) begin += 4;
    std::vector<std::string> keys;
    std::optional<Boite> ilst;
    walker_.enfants(begin, meta.fin, [&](const Boite& b) {
      if (b.type == k_keys && keys.empty()) keys = Keys(walker_.contenu(b, k_max_keys_box));
      if (b.type == k_ilst && !ilst) ilst = b;
      return true;
    });
    if (!ilst) return;
    walker_.enfants(ilst->contenu, ilst->fin, [&](const Boite& item) {
      if (item.type >= 1 && item.type <= keys.size()) {
        const std::string& key = keys[item.type - 1];
        static constexpr std::array<std::pair<std::string_view, Slot>, 4> k_keys_read = {{
            {"com.apple.quicktime.title", key_title},
            {"com.apple.quicktime.description", key_description},
            {"com.apple.quicktime.comment", key_comment},
            {"com.apple.quicktime.creationdate", key_date},
        }};
        for (const auto& [name, slot] : k_keys_read) {
          if (key == name && texts_[slot].empty()) Keep(slot, ItemText(item));
        }
      } else if (item.type == k_nam) {
        Keep(ilst_title, ItemText(item));
      } else if (item.type == k_cmt) {
        Keep(ilst_comment, ItemText(item));
      } else if (item.type == k_des || item.type == k_desc) {
        Keep(ilst_description, ItemText(item));
      } else if (item.type == k_day) {
        Keep(ilst_date, ItemText(item));
      }
      return true;
    });
  }

  // keys: version and flags, a count, then (size, namespace, name) entries.
  static std::vector<std::string> Keys(const std::vector<std::uint8_t>& c) {
    std::vector<std::string> keys;
    const ByteReader in(c);
    const std::uint32_t count = std::min(in.U32(4, false).value_or(0), k_max_keys);
    std::uint64_t p = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto size = in.U32(p, false);
      if (!size || *size < 8) break;
      const auto name = in.Bytes(p + 8, *size - 8);
      if (!name) break;
      keys.emplace_back(name->begin(), name->end());
      p += *size;
    }
    return keys;
  }

  VideoMetadata Result() const {
    VideoMetadata v;
    auto first = [&](std::initializer_list<Slot> slots) {
      for (const Slot s : slots) {
        if (!texts_[s].empty()) return texts_[s];
      }
      return std::string();
    };
    v.title = first({udta_title, gpp_title, ilst_title, key_title});
    v.comment = first({key_description, key_comment, udta_comment, udta_description,
                       gpp_description, ilst_comment, ilst_description});
    for (const Slot s : {key_date, udta_date, ilst_date}) {
      v.date = VideoDateFromIso8601(texts_[s]);
      if (!v.date.empty()) break;
    }
    v.date_murale = !v.date.empty();
    if (v.date.empty()) v.date = VideoDateFromMacSeconds(created_);
    v.xmp = xmp_;
    v.width = width_;
    v.height = height_;
    v.rotation = rotation_;
    v.duration = duration_;
    return v;
  }

  ParcoursBoites walker_;
  std::array<std::string, slot_count> texts_;
  std::string xmp_;
  std::uint64_t created_ = 0;
  double duration_ = 0;
  bool track_done_ = false;
  std::uint32_t width_ = 0, height_ = 0;
  int rotation_ = 0;
};

}  // namespace

bool IsVideo(std::span<const std::uint8_t> head) {
  return format_fichier(head) == FormatFichier::video;
}

std::optional<VideoMetadata> ReadVideoMetadata(const VideoBytes& file) {
  return MovieReader(file).Read(file.size());
}

std::optional<VideoMetadata> ReadVideoMetadata(std::span<const std::uint8_t> bytes) {
  return ReadVideoMetadata(ByteReader(bytes));
}

std::optional<VideoMetadata> ReadVideoMetadata(const std::string& file_name) {
  const auto file = FichierOctets::ouvrir(file_name);
  if (!file || file->size() == 0 || !IsVideo(file->Read(0, 64))) return std::nullopt;
  return ReadVideoMetadata(*file);
}

}  // namespace galerion
