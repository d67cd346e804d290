// SPDX-License-Identifier: GPL-3.0-or-later
// The video reader: files made by ffmpeg as phones and tools lay them out (QuickTime and MP4,
// the movie box first or last, user data, item lists, QuickTime keys, rotation), and hand-made
// boxes for what a real file does not show (sizes 0, 1, too large or too small, truncation,
// floods of boxes).
#include "exif/video_metadata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exif/picture_size.h"
#include "exif/video_date.h"
#include "tests/aides/clips_video.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/aides/execution.h"
#include "tests/aides/heure_de_paris.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using galerion::VideoMetadata;
using galerion::test::DossierTemporaire;
using galerion::test::faire_clip;
using galerion::test::faire_copie_tournee;

// Appends the low `n` bytes of `v` big-endian, most significant first, and drops any higher bytes;
// for example be(b, 0x1234, 4) appends 00 00 12 34 and be(b, 0x1234, 1) appends only 34.
void be(Bytes& b, std::uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
// The 32-bit size counts the 8-byte header too, so empty content gives 00 00 00 08 then the type;
// `type` must be four characters or every later offset shifts.
Bytes box(const std::string& type, const Bytes& content) {
  Bytes b;
  be(b, content.size() + 8, 4);
  text(b, type);
  append(b, content);
  return b;
}
// Concatenates the boxes in the order given, with no enclosing box; nesting is done by wrapping
// the result in box().
Bytes boxes(std::initializer_list<Bytes> list) {
  Bytes b;
  for (const Bytes& x : list) append(b, x);
  return b;
}
// Reads the whole file; the extra parentheses keep the declaration from being parsed as a
// function. A file that cannot be opened yields an empty vector.
Bytes read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), {});
}

// "\xA9nam" and the like.
std::string qt(const char* name) { return "\xA9" + std::string(name); }

// Version 1 writes creation time, modification time and duration in 8 bytes, version 0 in 4; the
// time scale is 4 bytes in both. The creation time is written twice, as creation and modification.
// Duration over time scale gives seconds, e.g. 1500 / 600 = 2.5. The 80 zero bytes fill the rest
// of the header.
Bytes mvhd(int version, std::uint64_t created, std::uint32_t timescale, std::uint64_t duration) {
  Bytes c{static_cast<std::uint8_t>(version), 0, 0, 0};
  const int n = version == 1 ? 8 : 4;
  be(c, created, n);
  be(c, created, n);
  be(c, timescale, 4);
  be(c, duration, n);
  c.resize(c.size() + 80, 0);
  return box("mvhd", c);
}

// The matrix as (a, b, c, d) in 16.16; width and height in whole pixels.
Bytes tkhd(int version, std::uint32_t width, std::uint32_t height, std::int32_t a = 1,
           std::int32_t b = 0, std::int32_t c = 0, std::int32_t d = 1) {
  // Version byte, then three flag bytes.
  Bytes t{static_cast<std::uint8_t>(version), 0, 0, 3};
  // Zero bytes for the fields before the matrix: 20 in version 0 and 32 in version 1, whose times
  // and duration are 8 bytes wide, plus 16 more.
  t.resize(t.size() + (version == 1 ? 32 : 20) + 16, 0);
  // The nine matrix values are written in order a, b, u, c, d, v, x, y, w. The four given ones are
  // scaled to 16.16, and w = 1 << 30 is 1.0 in 2.30. A negative entry such as -1 becomes
  // 0xFFFF0000 once cast to unsigned.
  for (const std::int32_t m : {a * 65536, b * 65536, 0, c * 65536, d * 65536, 0, 0, 0, 1 << 30}) {
    be(t, static_cast<std::uint32_t>(m), 4);
  }
  // Width and height are 16.16 fixed point, so 1920 is written as 0x07800000.
  be(t, std::uint64_t{width} << 16, 4);
  be(t, std::uint64_t{height} << 16, 4);
  return box("tkhd", t);
}

// Eight zero bytes precede the four-character handler type. The 13 zeros after it hold the
// reserved words and an empty, NUL-ended name.
Bytes hdlr(const std::string& type) {
  Bytes c(8, 0);
  text(c, type);
  c.resize(c.size() + 13, 0);
  return box("hdlr", c);
}

// A sample description whose first entry is a picture of width x height.
Bytes stsd(std::uint32_t width, std::uint32_t height) {
  // A picture sample entry has 24 bytes before its 16-bit width and height; 50 zero bytes complete
  // the entry.
  Bytes entry(24, 0);
  be(entry, width, 2);
  be(entry, height, 2);
  entry.resize(entry.size() + 50, 0);
  // Version and flags, then an entry count of 1 for the single avc1 entry.
  Bytes c{0, 0, 0, 0, 0, 0, 0, 1};
  append(c, box("avc1", entry));
  return box("stsd", c);
}

// Builds trak > (header, mdia > (hdlr, minf > stbl > description)). With no description the stbl
// box is empty, so the size can only come from the track header.
Bytes trak(const std::string& handler, const Bytes& header, const Bytes& description = {}) {
  return box(
      "trak",
      boxes({header, box("mdia", boxes({hdlr(handler), box("minf", box("stbl", description))}))}));
}

// QuickTime's user-data text: (size, language, text) entries.
Bytes qt_text(const std::string& type, std::initializer_list<std::string> texts) {
  // Each entry is a 2-byte text length, a 2-byte language code and the bytes with no terminator.
  // Several texts in one box become successive entries.
  Bytes c;
  for (const std::string& t : texts) {
    be(c, t.size(), 2);
    be(c, 0x55C4, 2);
    text(c, t);
  }
  return box(type, c);
}

// An item of an item list: its type (four characters or a key index) and one 'data' box.
Bytes item(const Bytes& type, std::uint32_t data_type, const Bytes& value) {
  // The data box holds a 4-byte data type, 4 zero bytes, then the value. The item's own size is
  // its 8-byte header plus the data box, e.g. a one-byte value gives d = 9, a data box of 17 and
  // an item of 25. `type` must be 4 bytes long.
  Bytes d;
  be(d, data_type, 4);
  be(d, 0, 4);
  append(d, value);
  Bytes b;
  be(b, 8 + 8 + d.size(), 4);
  append(b, type);
  append(b, box("data", d));
  return b;
}
Bytes item(const std::string& type, std::uint32_t data_type, const std::string& value) {
  return item(Bytes(type.begin(), type.end()), data_type, Bytes(value.begin(), value.end()));
}
// The item's type field is a 1-based index into the keys list, written as a 32-bit number; data
// type 1 is the one these tests use for text.
Bytes key_item(std::uint32_t index, const std::string& value) {
  Bytes type;
  be(type, index, 4);
  return item(type, 1, Bytes(value.begin(), value.end()));
}

// QuickTime's metadata box (no version): a key list and the items that refer to it.
Bytes keys_meta(std::initializer_list<std::string> keys, const Bytes& items,
                std::uint32_t count = 0) {
  // Version and flags are zero. A nonzero `count` replaces the real number of keys, so a test can
  // claim more entries than the list holds. Each key entry is its size (8 plus the name), the
  // namespace "mdta" and the name.
  Bytes k{0, 0, 0, 0};
  be(k, count != 0 ? count : keys.size(), 4);
  for (const std::string& name : keys) {
    be(k, 8 + name.size(), 4);
    text(k, "mdta");
    text(k, name);
  }
  return box("meta", boxes({hdlr("mdta"), box("keys", k), box("ilst", items)}));
}

// The metadata box of user data (with version and flags): an iTunes-style item list.
Bytes udta_meta(const Bytes& items) {
  // Unlike keys_meta, this meta box starts with four bytes of version and flags before its hdlr.
  Bytes c{0, 0, 0, 0};
  append(c, boxes({hdlr("mdir"), box("ilst", items)}));
  return box("meta", c);
}

// Major brand, a 32-bit minor version, then the compatible brands as one string, which should hold
// whole four-character brands.
Bytes ftyp(const std::string& major, const std::string& compatible) {
  Bytes c;
  text(c, major);
  be(c, 0x200, 4);
  text(c, compatible);
  return box("ftyp", c);
}

// The media data comes before the movie box, so a reader must step over mdat to reach moov.
Bytes movie(const Bytes& moov_content) {
  return boxes({ftyp("qt  ", "qt  "), box("mdat", Bytes(32, 0xAB)), box("moov", moov_content)});
}

// The top-level boxes of a file, in order.
std::vector<std::string> top_level(const Bytes& f) {
  std::vector<std::string> types;
  std::uint64_t p = 0;
  while (p + 8 <= f.size()) {
    std::uint64_t size = std::uint64_t{f[p]} << 24 | f[p + 1] << 16 | f[p + 2] << 8 | f[p + 3];
    types.emplace_back(f.begin() + static_cast<long>(p + 4), f.begin() + static_cast<long>(p + 8));
    if (size < 8) break;
    p += size;
  }
  return types;
}
// std::find gives the first box of each type; the test is true only when both exist and moov comes
// earlier.
bool moov_before_mdat(const Bytes& f) {
  const auto t = top_level(f);
  const auto moov = std::find(t.begin(), t.end(), "moov"),
             mdat = std::find(t.begin(), t.end(), "mdat");
  return moov != t.end() && mdat != t.end() && moov < mdat;
}

// 2021-03-04T05:06:07Z in seconds since 1904.
constexpr std::uint64_t k_2021_03_04 = 2082844800ULL + 1614834367ULL;

// The expected dates in these tests assume the base fixture's local time is one hour ahead of UTC
// in winter and two in summer, e.g. 05:06:07Z is shown as 06:06:07 in March and 07:06:07 in July.
class VideoReader : public galerion::test::HeureDeParis {
 protected:
  DossierTemporaire folder_;
};

// Each case makes a real file. Dates from creationdate keys keep their own wall clock whatever the
// offset: 03:04:05-0500 stays 03:04:05. A ©day holding only a date gives only a date.
TEST_F(VideoReader, FilesMadeByFfmpeg) {
  struct Case {
    const char* name;
    const char* file;
    std::string options;
    bool moov_first;
    const char* title;
    const char* comment;
    const char* date;
  } cases[] = {
      {"MP4, movie box last: item list, mvhd in UTC shown in winter time", "a.mp4",
       "-metadata title='Titre été' -metadata comment='un commentaire' "
       "-metadata creation_time=2021-03-04T05:06:07Z",
       false, "Titre été", "un commentaire", "2021:03:04 06:06:07"},
      {"MOV: QuickTime user-data texts", "b.mov",
       "-metadata title='Titre été' -metadata comment='un commentaire' "
       "-metadata creation_time=2021-03-04T05:06:07Z",
       false, "Titre été", "un commentaire", "2021:03:04 06:06:07"},
      {"MP4 faststart: description, summer time", "c.mp4",
       "-movflags +faststart -metadata description='une description' "
       "-metadata creation_time=2021-07-04T05:06:07Z",
       true, "", "une description", "2021:07:04 07:06:07"},
      {"MOV with QuickTime keys: creationdate's wall clock wins over mvhd", "d.mov",
       "-movflags use_metadata_tags -metadata "
       "com.apple.quicktime.creationdate=2022-07-08T09:10:11+0200 "
       "-metadata com.apple.quicktime.title=Vacances "
       "-metadata com.apple.quicktime.description='À la plage' "
       "-metadata creation_time=2022-07-08T00:00:00Z",
       false, "Vacances", "À la plage", "2022:07:08 09:10:11"},
      {"MP4 faststart with QuickTime keys", "e.mp4",
       "-movflags use_metadata_tags+faststart "
       "-metadata com.apple.quicktime.creationdate=2022-01-02T03:04:05-0500 "
       "-metadata com.apple.quicktime.comment=note",
       true, "", "note", "2022:01:02 03:04:05"},
      {"M4V: ©day before an unknown mvhd", "f.m4v", "-metadata date=2019-05-06", false, "", "",
       "2019:05:06"},
      {"no metadata", "g.mov", "", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / c.file;
    // Without the helper's file there is nothing to read, so the case stops here, naming ffmpeg as
    // the likely cause.
    ASSERT_TRUE(faire_clip(path, c.options)) << "ffmpeg (Debian package ffmpeg) is needed";
    const Bytes bytes = read_file(path);
    // Checks that the file has the layout the case means to test, so a change in ffmpeg's layout
    // fails here instead of quietly testing a different path.
    EXPECT_EQ(moov_before_mdat(bytes), c.moov_first);
    // Detection must work from the head alone: only the first 64 bytes are passed.
    EXPECT_TRUE(galerion::IsVideo(std::span(bytes).first(64)));
    const auto v = galerion::ReadVideoMetadata(path);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->title, c.title);
    EXPECT_EQ(v->comment, c.comment);
    EXPECT_EQ(v->date, c.date);
    EXPECT_EQ(v->width, 64u);
    EXPECT_EQ(v->height, 48u);
    EXPECT_EQ(v->rotation, 0);
    // Durations get 0.05 s of slack around the 0.2 s clip.
    EXPECT_NEAR(v->duration, 0.2, 0.05);
  }
}

TEST_F(VideoReader, RotationAgreesWithFfprobe) {
  const std::string plain = folder_ / "plain.mp4";
  ASSERT_TRUE(faire_clip(plain, ""));
  for (const int tag : {90, 180, 270}) {
    SCOPED_TRACE(tag);
    const std::string path = folder_ / ("turned" + std::to_string(tag) + ".mov");
    ASSERT_TRUE(faire_copie_tournee(plain, path, tag));
    // ffprobe gives the angle anticlockwise; the reader's is clockwise.
    const galerion::test::Execution probed = galerion::test::executer(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
         "stream_side_data=rotation", "-of", "csv=p=0", path});
    ASSERT_EQ(probed.code, 0) << probed.erreurs;
    // Turns ffprobe's anticlockwise angle into a clockwise one in [0, 360): "-90" gives 90, and
    // "90" gives -90 % 360 = -90, then 270. std::atoi gives 0 on output that is no number, which
    // the next check rejects.
    const int clockwise = ((-std::atoi(probed.sortie.c_str())) % 360 + 360) % 360;
    ASSERT_NE(clockwise, 0);
    const auto v = galerion::ReadVideoMetadata(path);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->rotation, clockwise);
    const bool quarter = clockwise == 90 || clockwise == 270;
    // A quarter turn swaps the stored 64 x 48 into an upright 48 x 64; half a turn keeps it.
    EXPECT_EQ(v->width, quarter ? 48u : 64u);
    EXPECT_EQ(v->height, quarter ? 64u : 48u);
    // What the pages give as the poster's size.
    const auto shown = galerion::UprightSizeOfJpeg(path);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (galerion::PictureSize{quarter ? 48 : 64, quarter ? 64 : 48}));
  }
}

// A file of `gap` bytes of media data between a head and a movie box, none of it stored; it
// records whether any read reached into the media data.
class SparseMovie final : public galerion::VideoBytes {
 public:
  // The gap is counted in size() but never stored, so a file of several GiB costs only its head
  // and tail in memory.
  SparseMovie(Bytes head, std::uint64_t gap, Bytes tail)
      : head_(std::move(head)), gap_(gap), tail_(std::move(tail)) {}
  std::uint64_t size() const override { return head_.size() + gap_ + tail_.size(); }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const override {
    Bytes out;
    // Reads stop at size(), so a read past the end returns fewer bytes than asked for.
    for (std::uint64_t p = offset; p < offset + n && p < size(); ++p) {
      if (p < head_.size()) {
        out.push_back(head_[p]);
      } else if (p - head_.size() < gap_) {
        // The 16 bytes after the mdat header may be read as a header; nothing past them.
        if (p >= head_.size() + 16) media_read_ = true;
        out.push_back(0);
      } else {
        // Tail bytes are indexed after the head and the gap.
        out.push_back(tail_[p - head_.size() - gap_]);
      }
    }
    // Counts the bytes actually returned, so the test can bound how much of the file the reader
    // touched.
    bytes_read_ += out.size();
    return out;
  }
  // Mutable so that the const Read can record what it did.
  mutable bool media_read_ = false;
  mutable std::uint64_t bytes_read_ = 0;

 private:
  Bytes head_;
  std::uint64_t gap_;
  Bytes tail_;
};

TEST_F(VideoReader, MovieBoxAfterGigabytesOfMediaData) {
  // ffmpeg's movie box, behind 5 GiB of media data with a 64-bit size.
  const std::string small = folder_ / "small.mov";
  ASSERT_TRUE(
      faire_clip(small, "-metadata title=Loin -metadata creation_time=2021-03-04T05:06:07Z"));
  const Bytes original = read_file(small);
  const auto types = top_level(original);
  ASSERT_EQ(types.back(), "moov");
  // The immediately called lambda adds up the 32-bit sizes of every top-level box before moov to
  // find moov's offset. This relies on those boxes using 32-bit sizes, which the test assumes of
  // ffmpeg's output.
  const std::size_t moov_size = original.size() - [&] {
    std::uint64_t p = 0;
    for (std::size_t i = 0; i + 1 < types.size(); ++i) {
      p += std::uint64_t{original[p]} << 24 | original[p + 1] << 16 | original[p + 2] << 8 |
           original[p + 3];
    }
    return p;
  }();
  const Bytes moov(original.end() - static_cast<long>(moov_size), original.end());
  // 5 GiB, beyond what a 32-bit size can express.
  constexpr std::uint64_t k_media = 5ULL << 30;
  Bytes head = ftyp("qt  ", "qt  ");
  // A size field of 1 means a 64-bit size follows the type.
  be(head, 1, 4);
  text(head, "mdat");
  // 16 + k_media covers the 16-byte header and the gap, so mdat ends exactly at head.size() +
  // k_media, where the tail (moov) begins.
  be(head, 16 + k_media, 8);

  const SparseMovie sparse(head, k_media, moov);
  const auto v = galerion::ReadVideoMetadata(sparse);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->title, "Loin");
  EXPECT_EQ(v->date, "2021:03:04 06:06:07");
  // The reader must have skipped the media data by its size, not scanned it.
  EXPECT_FALSE(sparse.media_read_);
  // Bounds the total read to under twice the movie box, so no large block around moov is fetched
  // either.
  EXPECT_LT(sparse.bytes_read_, 2 * moov.size());

  // The same as a real (sparse) file, read by offset.
  const std::string big = folder_ / "big.mov";
  {
    std::ofstream f(big, std::ios::binary);
    f.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  }
  // resize_file pads with zero bytes up to the end of the gap, so the movie box lands at the same
  // offset as in SparseMovie.
  fs::resize_file(big, head.size() + k_media);
  {
    // Append mode writes the movie box after the padding instead of over the head.
    std::ofstream f(big, std::ios::binary | std::ios::app);
    f.write(reinterpret_cast<const char*>(moov.data()), static_cast<std::streamsize>(moov.size()));
  }
  const auto from_file = galerion::ReadVideoMetadata(big);
  ASSERT_TRUE(from_file);
  EXPECT_EQ(from_file->title, "Loin");
  EXPECT_EQ(from_file->width, 64u);
}

// 3GPP's titl and dscp (iMovie, old phones) and the video's own XMP, in a uuid box anywhere at
// the top level or an XMP_ box in the user data.
TEST_F(VideoReader, TextesTroisGppEtXmpIncorpore) {
  // Each 3GPP text box has 4 bytes of version and flags and a 2-byte language before its text.
  auto gpp = [](const std::string& type, const Bytes& t) {
    Bytes c{0, 0, 0, 0, 0x55, 0xC4};
    append(c, t);
    return box(type, c);
  };
  // The text ends at its NUL; the 'X' after it must not reach the title.
  const Bytes titl = gpp("titl", Bytes{'M', 'y', ' ', 'M', 'o', 'v', 'i', 'e', 0, 'X'});
  // A leading FE FF marks big-endian UTF-16; the text ends at the two-byte NUL, leaving the
  // trailing 'X' out.
  const Bytes dscp = gpp("dscp", Bytes{0xFE, 0xFF, 0, 0xE9, 0, 't', 0, 0xE9, 0, 0, 0, 'X'});
  const std::string paquet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
  // The reader takes a uuid box's body as XMP only after these 16 identifying bytes. autre_uuid,
  // with 16 bytes of 0x11, must be passed over even though it also carries text.
  Bytes uuid{0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9, 0x42, 0xE8,
             0x9C, 0x71, 0x99, 0x94, 0x91, 0xE3, 0xAF, 0xAC};
  text(uuid, paquet);
  Bytes autre_uuid(16, 0x11);
  text(autre_uuid, "pas du XMP");
  Bytes xmp_udta;
  text(xmp_udta, paquet);
  struct Case {
    const char* name;
    Bytes file;
    std::string title, comment, xmp;
  } cases[] = {
      {"titl and dscp, UTF-8 and UTF-16, ended by their NUL",
       movie(box("udta", boxes({titl, dscp}))), "My Movie", "été", ""},
      {"QuickTime's title before 3GPP's",
       movie(box("udta", boxes({titl, qt_text(qt("nam"), {"T"})}))), "T", "", ""},
      {"XMP in a uuid box after the movie box",
       boxes({movie(box("udta", titl)), box("uuid", autre_uuid), box("uuid", uuid)}), "My Movie",
       "", paquet},
      {"XMP in the user data", movie(box("udta", box("XMP_", xmp_udta))), "", "", paquet},
      {"a uuid box of another kind", boxes({movie({}), box("uuid", autre_uuid)}), "", "", ""},
      {"texts shorter than their header",
       movie(box("udta", boxes({gpp("titl", {}), box("dscp", {0, 0})}))), "", "", ""},
  };
  // Every case must give a result; only the three texts differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = galerion::ReadVideoMetadata(c.file);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->title, c.title);
    EXPECT_EQ(v->comment, c.comment);
    EXPECT_EQ(v->xmp, c.xmp);
  }
}

TEST(VideoTelephones, FilmDIMovie) {
  const std::string chemin = GALERION_PHONE_SAMPLES "/uuid540.mp4";
  // The sample file is optional; without it the test is skipped, not failed.
  if (!std::filesystem::exists(chemin)) GTEST_SKIP() << chemin;
  const auto v = galerion::ReadVideoMetadata(chemin);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->title, "My Movie");
  EXPECT_EQ(v->comment, "This video is about My Movie");
  EXPECT_NE(v->xmp.find("<dc:description>"), std::string::npos);
  EXPECT_FALSE(v->date_murale);
}

// These cases build boxes that real files rarely contain, to check how the reader treats bad sizes
// and floods.
TEST_F(VideoReader, HandMadeBoxes) {
  const Bytes video_track = trak("vide", tkhd(0, 1920, 1080));
  const Bytes title = box("udta", qt_text(qt("nam"), {"T"}));
  Bytes mdat_64_past_end;
  // Size 1 with a 64-bit size near 2^64: the box's end, added to its offset, passes 2^64, and the
  // case expects no result at all.
  be(mdat_64_past_end, 1, 4);
  text(mdat_64_past_end, "mdat");
  be(mdat_64_past_end, 0xFFFFFFFFFFFFFF00ULL, 8);
  Bytes moov_64;
  be(moov_64, 1, 4);
  text(moov_64, "moov");
  // The 64-bit size counts the 16-byte header as well as the title's user data.
  be(moov_64, 16 + title.size(), 8);
  append(moov_64, title);
  // Boxes inside boxes, thousands deep, where the reader looks for user data and metadata.
  Bytes nested = qt_text(qt("nam"), {"profond"});
  // 5000 levels, alternating meta and udta, around a title; the case expects no title, so the
  // reader stops before such a depth.
  for (int i = 0; i < 5000; ++i) nested = box(i % 2 == 0 ? "meta" : "udta", nested);
  Bytes flood = ftyp("isom", "isom");
  // 20000 empty free boxes before moov; the case expects no result, so the reader bounds how many
  // top-level boxes it will walk.
  for (int i = 0; i < 20000; ++i) append(flood, box("free", {}));
  append(flood, box("moov", title));

  struct Case {
    const char* name;
    Bytes file;
    bool found;
    std::string title;
    std::string comment = "";
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Cases that leave these out expect no comment, no size and no rotation.
    int rotation = 0;
  } cases[] = {
      {"sizes as written", movie(boxes({video_track, title})), true, "T", "", 1920, 1080},
      {"moov of size 0 runs to the end of the file",
       boxes({ftyp("qt  ", ""), Bytes{0, 0, 0, 0, 'm', 'o', 'o', 'v'}, title}), true, "T"},
      {"a last child of size 0 runs to the end of moov",
       movie(
           boxes({video_track, Bytes{0, 0, 0, 0, 'u', 'd', 't', 'a'}, qt_text(qt("nam"), {"T"})})),
       true, "T", "", 1920, 1080},
      {"moov with a 64-bit size", boxes({ftyp("isom", ""), moov_64}), true, "T"},
      {"a 64-bit size past the end before moov",
       boxes({ftyp("isom", ""), mdat_64_past_end, box("moov", title)}), false, ""},
      {"a 32-bit size past the end before moov",
       boxes({ftyp("isom", ""), Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'm', 'd', 'a', 't'},
              box("moov", title)}),
       false, ""},
      {"a size smaller than its header ends moov's walk",
       movie(boxes({video_track, Bytes{0, 0, 0, 4, 'f', 'r', 'e', 'e'}, title})), true, "", "",
       1920, 1080},
      {"a child larger than its parent is not read",
       movie(boxes(
           {box("udta", boxes({Bytes{0, 0, 0, 0x40, 0xA9, 'n', 'a', 'm', 0, 1, 0, 0, 'X'}}))})),
       true, ""},
      {"more boxes before moov than a file holds", flood, false, ""},
      {"boxes nested thousands deep are not followed", movie(nested), true, ""},
      {"a text longer than its atom, then one that fits",
       movie(box("udta", boxes({box(qt("nam"), Bytes{0, 40, 0x55, 0xC4, 'A'}),
                                qt_text(qt("cmt"), {"", "  ", "deuxième"})}))),
       true, "", "deuxième"},
      {"Windows-1252 where UTF-8 is not valid", movie(box("udta", qt_text(qt("nam"), {"caf\xE9"}))),
       true, "café"},
      {"UTF-16 data, and a number that is no text",
       movie(box("udta", udta_meta(boxes({item(qt("cmt"), 21, "\x01\x02"),
                                          item(Bytes{0xA9, 'n', 'a', 'm'}, 2,
                                               Bytes{0, 0xE9, 0, 't', 0, 0xE9})})))),
       true, "été"},
      {"iTunes-style data directly in user data", movie(box("udta", item(qt("nam"), 1, "direct"))),
       true, "direct"},
      {"keys: a count far beyond the list, indices 0 and past the end ignored",
       movie(keys_meta({"com.apple.quicktime.comment", "com.apple.quicktime.title"},
                       boxes({key_item(0, "zéro"), key_item(3, "trois"), key_item(2, "clé"),
                              key_item(1, "commentaire")}),
                       0xFFFFFFFF)),
       true, "clé", "commentaire"},
      {"user data's title before the keys' one",
       movie(boxes({keys_meta({"com.apple.quicktime.title"}, key_item(1, "clé")), title})), true,
       "T"},
      {"a sound track first, then a video track turned by a quarter (tkhd version 1)",
       movie(boxes({trak("soun", tkhd(0, 0, 0)), trak("vide", tkhd(1, 1920, 1080, 0, 1, -1, 0)),
                    trak("vide", tkhd(0, 640, 480))})),
       true, "", "", 1080, 1920, 90},
      {"turned the other way", movie(trak("vide", tkhd(0, 1920, 1080, 0, -1, 1, 0))), true, "", "",
       1080, 1920, 270},
      {"half a turn", movie(trak("vide", tkhd(0, 1920, 1080, -1, 0, 0, -1))), true, "", "", 1920,
       1080, 180},
      {"no size in the track header: the sample description's, turned",
       movie(trak("vide", tkhd(0, 0, 0, 0, 1, -1, 0), stsd(640, 480))), true, "", "", 480, 640, 90},
  };
  // Among the cases: a sound track is skipped, and only the first video track gives the size and
  // angle. Key indices 0 and 3 fall outside a two-key list. A title atom claiming 40 bytes when it
  // holds one is dropped, while a later comment with empty and blank entries yields its last
  // entry. Bytes that are not valid UTF-8 are read as Windows-1252.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = galerion::ReadVideoMetadata(c.file);
    // A case that expects no result checks nothing more.
    ASSERT_EQ(v.has_value(), c.found);
    if (!v) continue;
    EXPECT_EQ(v->title, c.title);
    EXPECT_EQ(v->comment, c.comment);
    EXPECT_EQ(v->width, c.width);
    EXPECT_EQ(v->height, c.height);
    EXPECT_EQ(v->rotation, c.rotation);
  }
}

TEST_F(VideoReader, MovieHeaderVersions) {
  struct Case {
    const char* name;
    Bytes header;
    const char* date;
    double duration;
  } cases[] = {
      {"version 0", mvhd(0, k_2021_03_04, 600, 1500), "2021:03:04 06:06:07", 2.5},
      {"version 1, 64-bit", mvhd(1, k_2021_03_04, 90000, 90000ULL * 7200), "2021:03:04 06:06:07",
       7200},
      {"unknown date and duration", mvhd(0, 0, 600, 0xFFFFFFFF), "", 0},
      {"no time scale", mvhd(1, 0, 0, 5), "", 0},
      {"cut short", Bytes{0, 0, 0, 12, 'm', 'v', 'h', 'd', 0, 0, 0, 0}, "", 0},
  };
  // Creation time 0 gives no date, and a duration of 0xFFFFFFFF or a time scale of 0 gives 0 s. A
  // version 1 header of 90000 * 7200 ticks at 90000 per second gives 7200 s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = galerion::ReadVideoMetadata(movie(c.header));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->date, c.date);
    EXPECT_DOUBLE_EQ(v->duration, c.duration);
  }
}

// The order is a creationdate key, then ©day, then the movie header. A creationdate that is no
// date is skipped, and ©day's UTC time is shown local: 03:04:05Z in January becomes 04:04:05.
TEST_F(VideoReader, DateSourcesInOrder) {
  const Bytes header = mvhd(0, k_2021_03_04, 600, 600);
  const Bytes keys =
      keys_meta({"com.apple.quicktime.creationdate"}, key_item(1, "2022-07-08T09:10:11+0200"));
  const Bytes day = box("udta", qt_text(qt("day"), {"2020-01-02T03:04:05Z"}));
  const Bytes bad_key = keys_meta({"com.apple.quicktime.creationdate"}, key_item(1, "hier"));
  struct Case {
    const char* name;
    Bytes moov;
    const char* date;
  } cases[] = {
      {"creationdate first", boxes({header, day, keys}), "2022:07:08 09:10:11"},
      {"then ©day (UTC, shown local)", boxes({header, day}), "2020:01:02 04:04:05"},
      {"a creationdate that is no date is passed over", boxes({header, bad_key, day}),
       "2020:01:02 04:04:05"},
      {"then the movie header", boxes({bad_key, header}), "2021:03:04 06:06:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = galerion::ReadVideoMetadata(movie(c.moov));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->date, c.date);
  }
}

TEST_F(VideoReader, TruncatedAtEveryByte) {
  // Cut anywhere, a file gives its facts whole or not at all: never a part of a text.
  const std::string path = folder_ / "cut.mov";
  ASSERT_TRUE(faire_clip(path,
                         "-movflags +faststart -metadata title=Entier "
                         "-metadata creation_time=2021-03-04T05:06:07Z"));
  const Bytes ffmpeg_file = read_file(path);
  const Bytes hand_made = movie(
      boxes({mvhd(1, k_2021_03_04, 600, 600), trak("vide", tkhd(1, 64, 48)),
             box("udta",
                 boxes({qt_text(qt("nam"), {"Entier"}), udta_meta(item(qt("nam"), 1, "Entier"))})),
             keys_meta({"com.apple.quicktime.title"}, key_item(1, "Entier"))}));
  // The ffmpeg file has moov first; the hand-made one holds the title three ways: a QuickTime
  // text, an item list and a key.
  for (const Bytes* file : {&ffmpeg_file, &hand_made}) {
    const auto whole = galerion::ReadVideoMetadata(*file);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->title, "Entier");
    // Every prefix from empty to one byte short of the whole file is read; a fact may be missing
    // but never partial.
    for (std::size_t n = 0; n < file->size(); ++n) {
      const auto v = galerion::ReadVideoMetadata(std::span(*file).first(n));
      if (!v) continue;
      EXPECT_TRUE(v->title.empty() || v->title == "Entier") << n;
      EXPECT_TRUE(v->date.empty() || v->date == "2021:03:04 06:06:07") << n;
      EXPECT_TRUE(v->width == 0 || v->width == 64) << n;
    }
  }
}

// Detection looks at the first box only: brands in ftyp, or one of the old QuickTime top-level
// types.
TEST(VideoBrands, VideosAreToldFromPhotosByContent) {
  struct Case {
    const char* name;
    Bytes head;
    bool video;
  } cases[] = {
      {"MP4 (isom)", ftyp("isom", "isomiso2avc1mp41"), true},
      {"MP4 (mp42)", ftyp("mp42", "mp41isom"), true},
      {"QuickTime", ftyp("qt  ", "qt  "), true},
      {"M4V", ftyp("M4V ", "M4V M4A mp42isom"), true},
      {"3GP", ftyp("3gp5", "3gp5isom"), true},
      {"unknown major, a video brand among the compatible ones", ftyp("abcd", "xyz iso6"), true},
      {"old QuickTime, moov first", box("moov", {}), true},
      {"old QuickTime, mdat first", box("mdat", Bytes(8, 0)), true},
      {"old QuickTime, wide first", box("wide", {}), true},
      {"old QuickTime, pnot first", box("pnot", Bytes(12, 0)), true},
      {"HEIC photo", ftyp("heic", "mif1heic"), false},
      {"HEIF photo that also names isom", ftyp("mif1", "mif1heicisom"), false},
      {"AVIF picture", ftyp("avif", "avifmif1miaf"), false},
      {"M4A sound", ftyp("M4A ", "M4A mp42isom"), false},
      {"Canon CR3 raw picture", ftyp("crx ", "crx isom"), false},
      {"no video brand", ftyp("abcd", "efgh"), false},
      {"ftyp too short", Bytes{0, 0, 0, 12, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'}, false},
      {"JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'E', 'x', 'i', 'f', 0, 0}, false},
      {"a box header of size 3", Bytes{0, 0, 0, 3, 'm', 'o', 'o', 'v'}, false},
      {"seven bytes", Bytes{0, 0, 0, 8, 'm', 'o', 'o'}, false},
      {"empty", Bytes{}, false},
  };
  // A photo brand wins even when isom is among the compatible brands, and headers too short for
  // their box are refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::IsVideo(c.head), c.video);
  }
}

TEST(VideoFiles, WhatIsNoReadableVideoGivesNothing) {
  DossierTemporaire folder;
  const std::string jpeg = folder / "photo.mp4";
  // JPEG bytes under a video extension: the content decides, not the name.
  std::ofstream(jpeg, std::ios::binary) << "\xFF\xD8\xFF\xE0 not a video";
  const std::string empty = folder / "vide.mov";
  std::ofstream(empty, std::ios::binary).flush();
  const std::string fifo = folder / "tube.mov";
  // A FIFO with no writer: the test only finishes if the reader does not block waiting on it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string no_moov = folder / "sans_moov.mov";
  const Bytes b = boxes({ftyp("qt  ", "qt  "), box("mdat", Bytes(64, 1))});
  std::ofstream(no_moov, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // Besides the made files, a missing file and an empty name under the folder must both give
  // nothing.
  for (const std::string& f : {jpeg, empty, fifo, no_moov, folder / "absent.mp4", folder / ""}) {
    SCOPED_TRACE(f);
    EXPECT_FALSE(galerion::ReadVideoMetadata(f));
  }
}

}  // namespace
