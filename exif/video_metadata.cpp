#include "exif/video_metadata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <string_view>

#include "exif/EXIF_Utils.h"
#include "exif/byte_reader.h"
#include "exif/heif_metadata.h"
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

constexpr std::uint32_t FourCc(std::string_view t) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[3]));
}
// The '©' of QuickTime's text atoms is byte 0xA9.
constexpr std::uint32_t Copyright(std::string_view t) {
  return 0xA9000000u | (FourCc(t) & 0x00FFFFFFu);
}

constexpr std::uint32_t k_ftyp = FourCc("ftyp"), k_moov = FourCc("moov"), k_mvhd = FourCc("mvhd"),
                        k_trak = FourCc("trak"), k_tkhd = FourCc("tkhd"), k_mdia = FourCc("mdia"),
                        k_hdlr = FourCc("hdlr"), k_minf = FourCc("minf"), k_stbl = FourCc("stbl"),
                        k_stsd = FourCc("stsd"), k_udta = FourCc("udta"), k_meta = FourCc("meta"),
                        k_keys = FourCc("keys"), k_ilst = FourCc("ilst"), k_data = FourCc("data"),
                        k_vide = FourCc("vide"), k_desc = FourCc("desc");
constexpr std::uint32_t k_nam = Copyright("xnam"), k_cmt = Copyright("xcmt"),
                        k_des = Copyright("xdes"), k_day = Copyright("xday");

// Where each text may come from; for each fact the first non-empty one in this order is kept.
enum Slot {
  udta_title,
  ilst_title,
  key_title,
  key_description,
  key_comment,
  udta_comment,
  udta_description,
  ilst_comment,
  ilst_description,
  key_date,
  udta_date,
  ilst_date,
  slot_count
};

struct Box {
  std::uint32_t type = 0;
  std::uint64_t content = 0;  // where what follows the header begins
  std::uint64_t end = 0;
  std::uint64_t length() const { return end - content; }
};

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return ByteReader(b).U32(at, false).value_or(0);
}

// Every box header read goes through here, against the budget and the parent's end.
class BoxWalker {
 public:
  explicit BoxWalker(const VideoBytes& file) : file_(file) {}

  // Calls f(box) for each box between begin and end, until f returns false, a header is
  // impossible (the rest of the parent cannot be found) or the budget is spent.
  template <class F>
  void Children(std::uint64_t begin, std::uint64_t end, F f) {
    std::uint64_t p = begin;
    while (p < end && boxes_left_ > 0) {
      --boxes_left_;
      const auto box = Header(p, end);
      if (!box || !f(*box)) return;
      p = box->end;
    }
  }

  // The box's content when it is at most `max` bytes long, else nothing.
  std::vector<std::uint8_t> Content(const Box& b, std::size_t max) const {
    if (b.length() > max) return {};
    return file_.Read(b.content, static_cast<std::size_t>(b.length()));
  }
  // The first bytes of the box's content, at most `n`.
  std::vector<std::uint8_t> Prefix(const Box& b, std::size_t n) const {
    return file_.Read(b.content, static_cast<std::size_t>(std::min<std::uint64_t>(n, b.length())));
  }

 private:
  std::optional<Box> Header(std::uint64_t pos, std::uint64_t end) const {
    const std::vector<std::uint8_t> h = file_.Read(pos, 16);
    const ByteReader in(h);
    const auto size32 = in.U32(0, false);
    const auto type = in.U32(4, false);
    if (!size32 || !type) return std::nullopt;
    Box b;
    b.type = *type;
    b.content = pos + 8;
    std::uint64_t size = *size32;
    if (size == 1) {
      const auto high = in.U32(8, false), low = in.U32(12, false);
      if (!high || !low) return std::nullopt;
      size = std::uint64_t{*high} << 32 | *low;
      b.content = pos + 16;
    } else if (size == 0) {
      size = end - pos;  // up to the end of the parent (of the file, at the top)
    }
    if (size < b.content - pos || size > end - pos) return std::nullopt;
    b.end = pos + size;
    return b;
  }

  const VideoBytes& file_;
  int boxes_left_ = k_max_boxes;
};

// UTF-16 big-endian to UTF-8, up to the first zero unit.
std::string Utf16BeToText(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> le(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
  return WideBytesToText(le);
}

// 8-bit text up to its first zero byte: UTF-8 when valid, Windows-1252 otherwise, as the photo
// readers take it; a byte-order mark announces UTF-16.
std::string Text(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    return Utf16BeToText(bytes.subspan(2));
  }
  const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  bytes = bytes.first(static_cast<std::size_t>(zero - bytes.begin()));
  if (IsValidUtf8(bytes)) return {bytes.begin(), bytes.end()};
  return Windows1252ToUtf8(bytes);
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
  explicit MovieReader(const VideoBytes& file) : walker_(file) {}

  std::optional<VideoMetadata> Read(std::uint64_t file_size) {
    std::optional<Box> moov;
    walker_.Children(0, file_size, [&](const Box& b) {
      if (b.type == k_moov) moov = b;
      return !moov;
    });
    if (!moov) return std::nullopt;
    walker_.Children(moov->content, moov->end, [&](const Box& b) {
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

  void MovieHeader(const Box& b) {
    const auto c = walker_.Prefix(b, 32);
    const ByteReader in(c);
    const auto version = in.U8(0);
    if (!version) return;
    auto u64 = [&](std::uint64_t at) -> std::optional<std::uint64_t> {
      const auto high = in.U32(at, false), low = in.U32(at + 4, false);
      if (!high || !low) return std::nullopt;
      return std::uint64_t{*high} << 32 | *low;
    };
    std::optional<std::uint64_t> created, duration;
    std::optional<std::uint32_t> timescale;
    if (*version == 1) {
      created = u64(4);
      timescale = in.U32(20, false);
      duration = u64(24);
      if (duration == UINT64_MAX) duration.reset();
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

  void Track(const Box& trak) {
    std::optional<Box> tkhd;
    bool video = false;
    std::uint32_t entry_width = 0, entry_height = 0;
    walker_.Children(trak.content, trak.end, [&](const Box& b) {
      if (b.type == k_tkhd && !tkhd) tkhd = b;
      if (b.type == k_mdia) {
        walker_.Children(b.content, b.end, [&](const Box& m) {
          if (m.type == k_hdlr) {
            const auto c = walker_.Prefix(m, 12);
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
  void SampleEntrySize(const Box& minf, std::uint32_t& width, std::uint32_t& height) {
    walker_.Children(minf.content, minf.end, [&](const Box& s) {
      if (s.type != k_stbl) return true;
      walker_.Children(s.content, s.end, [&](const Box& d) {
        if (d.type != k_stsd) return true;
        // version and flags, count, entry size and format, then 24 bytes before the size.
        const auto c = walker_.Prefix(d, 44);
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

  void TrackHeader(const Box& b) {
    const auto c = walker_.Prefix(b, 96);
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

  void UserData(const Box& udta) {
    walker_.Children(udta.content, udta.end, [&](const Box& b) {
      if (b.type == k_meta) {
        Meta(b);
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
  std::string UserText(const Box& b) {
    const auto c = walker_.Content(b, k_max_text_box);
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

  // The first text of an item's 'data' boxes.
  std::string ItemText(const Box& item) {
    std::string text;
    walker_.Children(item.content, item.end, [&](const Box& d) {
      if (d.type == k_data) text = DataText(walker_.Content(d, k_max_text_box));
      return Blank(text);
    });
    return text;
  }

  // A metadata box: an item list named by four-character codes, or by the indices of its key
  // list (QuickTime's keys, "com.apple.quicktime.creationdate"...).
  void Meta(const Box& meta) {
    // Inside udta it carries a version and flags; QuickTime's own in moov does not.
    const auto first = walker_.Prefix(meta, 12);
    std::uint64_t begin = meta.content;
    if (first.size() >= 12 && Be32(first, 4) != k_hdlr && Be32(first, 0) == 0) begin += 4;
    std::vector<std::string> keys;
    std::optional<Box> ilst;
    walker_.Children(begin, meta.end, [&](const Box& b) {
      if (b.type == k_keys && keys.empty()) keys = Keys(walker_.Content(b, k_max_keys_box));
      if (b.type == k_ilst && !ilst) ilst = b;
      return true;
    });
    if (!ilst) return;
    walker_.Children(ilst->content, ilst->end, [&](const Box& item) {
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
    v.title = first({udta_title, ilst_title, key_title});
    v.comment = first({key_description, key_comment, udta_comment, udta_description, ilst_comment,
                       ilst_description});
    for (const Slot s : {key_date, udta_date, ilst_date}) {
      v.date = VideoDateFromIso8601(texts_[s]);
      if (!v.date.empty()) break;
    }
    if (v.date.empty()) v.date = VideoDateFromMacSeconds(created_);
    v.width = width_;
    v.height = height_;
    v.rotation = rotation_;
    v.duration = duration_;
    return v;
  }

  BoxWalker walker_;
  std::array<std::string, slot_count> texts_;
  std::uint64_t created_ = 0;
  double duration_ = 0;
  bool track_done_ = false;
  std::uint32_t width_ = 0, height_ = 0;
  int rotation_ = 0;
};

class MemoryBytes final : public VideoBytes {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const override {
    const ByteReader in(bytes_);
    if (offset >= in.size()) return {};
    const auto b = in.Bytes(offset, std::min<std::uint64_t>(n, in.size() - offset));
    return b ? std::vector<std::uint8_t>(b->begin(), b->end()) : std::vector<std::uint8_t>();
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

class FileBytes final : public VideoBytes {
 public:
  FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const override {
    if (offset >= size_) return {};
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
    std::vector<std::uint8_t> out(n);
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r =
          pread(fd_, std::span(out).subspan(got).data(), n - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    out.resize(got);
    return out;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

bool OneOf(std::uint32_t brand, std::initializer_list<std::string_view> list) {
  return std::any_of(list.begin(), list.end(),
                     [&](std::string_view b) { return FourCc(b) == brand; });
}

bool VideoBrand(std::uint32_t brand) {
  // iso2 to iso9, 3gp4 to 3gp9 and 3g2a to 3g2c as families.
  const std::uint32_t family = brand & 0xFFFFFF00u;
  if (family == (FourCc("iso0") & 0xFFFFFF00u) || family == (FourCc("3gp0") & 0xFFFFFF00u) ||
      family == (FourCc("3g20") & 0xFFFFFF00u)) {
    return true;
  }
  return OneOf(brand, {"isom", "mp41", "mp42", "avc1", "M4V ", "M4VH", "M4VP", "qt  ", "mmp4",
                       "MSNV", "XAVC", "f4v ", "dash"});
}

}  // namespace

bool IsVideo(std::span<const std::uint8_t> head) {
  const ByteReader in(head);
  const auto size = in.U32(0, false), type = in.U32(4, false);
  if (!size || !type) return false;
  if (*type == k_ftyp) {
    const auto major = in.U32(8, false);
    if (*size < 16 || !major || IsHeif(head)) return false;
    if (VideoBrand(*major)) return true;
    // Sound files and still pictures in the same boxes.
    if (OneOf(*major, {"M4A ", "M4B ", "M4P ", "crx ", "jp2 ", "avif", "avis"})) return false;
    const std::uint64_t end = std::min<std::uint64_t>(*size, in.size());
    for (std::uint64_t p = 16; p + 4 <= end; p += 4) {
      if (VideoBrand(*in.U32(p, false))) return true;
    }
    return false;
  }
  return (*size == 0 || *size == 1 || *size >= 8) &&
         OneOf(*type, {"moov", "mdat", "wide", "free", "skip", "pnot"});
}

std::optional<VideoMetadata> ReadVideoMetadata(const VideoBytes& file) {
  return MovieReader(file).Read(file.size());
}

std::optional<VideoMetadata> ReadVideoMetadata(std::span<const std::uint8_t> bytes) {
  return ReadVideoMetadata(MemoryBytes(bytes));
}

std::optional<VideoMetadata> ReadVideoMetadata(const std::string& file_name) {
  // Non-blocking, so that a named pipe given as a video cannot hold the run.
  const int fd = open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<VideoMetadata> v;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const FileBytes file(fd, static_cast<std::uint64_t>(st.st_size));
    if (IsVideo(file.Read(0, 64))) v = ReadVideoMetadata(file);
  }
  close(fd);
  return v;
}

}  // namespace galerion
