// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/EXIF_Read.h"

#include <algorithm>
#include <set>

#include "exif/EXIF_Utils.h"
#include "exif/format_fichier.h"
#include "exif/heif_metadata.h"
#include "exif/metadonnees_images.h"
#include "exif/orientation.h"
#include "exif/segments_jpeg.h"
#include "exif/source_octets.h"

namespace galerion {
namespace {

// Real files stay far below these; they bound the work and memory that a crafted file can ask
// for with thousands of sub-directory pointers or values that all overlap the same bytes.
constexpr std::uint32_t k_max_entries = 1u << 16;
constexpr std::uint64_t k_max_value_bytes = 1u << 24;

constexpr std::uint8_t k_app1 = 0xE1;
constexpr std::uint32_t k_tag_exif_ifd = 0x8769;
constexpr std::uint32_t k_tag_gps_ifd = 0x8825;
constexpr std::uint32_t k_tag_interop_ifd = 0xA005;

// Segment data that starts with "Exif" and two zero bytes.
bool holds_exif(const ByteReader& in, std::uint64_t data_pos) {
  static constexpr std::uint8_t k_id[] = {'E', 'x', 'i', 'f', 0, 0};
  const auto id = in.Bytes(data_pos, sizeof k_id);
  return id && std::equal(id->begin(), id->end(), std::begin(k_id));
}

// The directories of one EXIF block (the TIFF header and what follows it, up to the end of the
// APP1 segment). Offsets count from the TIFF header and must stay inside the block: what
// points elsewhere in the file (into the quantisation tables, say) is not EXIF data.
class IfdWalker {
 public:
  IfdWalker(const ByteReader& block, bool is_intel) : block_(block), is_intel_(is_intel) {}

  // Reads the directory at `offset`. `on_entry` sees each entry once its value is loaded, before
  // the next entry is read. A directory already read in this block (a loop, or two pointers to
  // one place) gives nullopt. A directory whose entry table does not fit in the block has a
  // garbage count: it is kept with no entries. Entries stop when the budget is spent.
  template <class OnEntry>
  std::optional<ExifDirectory> ReadDirectory(std::uint32_t offset, OnEntry on_entry) {
    if (!visited_.insert(offset).second) return std::nullopt;
    ExifDirectory dir;
    const auto count = block_.U16(offset, is_intel_);
    if (!count) return dir;
    dir.EntryCount = *count;
    if (!block_.Has(offset, 2 + 12 * std::uint64_t{dir.EntryCount})) return dir;
    for (std::uint32_t k = 0; k < dir.EntryCount && entries_left_ > 0; ++k) {
      ExifTag tag;
      const std::uint64_t e = offset + 2 + 12 * std::uint64_t{k};
      ReadIFDEntry(tag, e);
      --entries_left_;
      LoadTagValue(tag, e);
      on_entry(tag);
      dir.Entries.push_back(std::move(tag));
    }
    return dir;
  }

  // The next-directory link after a directory of `count` entries at `offset`; 0 when absent.
  std::uint32_t NextLink(std::uint32_t offset, std::uint32_t count) const {
    return block_.U32(offset + 2 + 12 * std::uint64_t{count}, is_intel_).value_or(0);
  }

  // The first 16-bit number of the value field in the file's byte order.
  std::uint32_t FirstShort(std::uint32_t value_field) const {
    return is_intel_ ? (value_field & 0xFFFF) : (value_field >> 16);
  }

 private:
  // The caller checked that the 12 bytes at e lie in the block.
  void ReadIFDEntry(ExifTag& tag, std::uint64_t e) const {
    tag.Tag = block_.U16(e, is_intel_).value_or(0);
    tag.DataType = block_.U16(e + 2, is_intel_).value_or(0);
    tag.Count = block_.U32(e + 4, is_intel_).value_or(0);
    tag.ValueField = block_.U32(e + 8, is_intel_).value_or(0);
  }

  // Values longer than 4 bytes lie at ValueField, others inside the entry. Components are
  // stored little-endian; a RATIONAL's two halves are numbers of their own, so each half is
  // turned round separately.
  void LoadTagValue(ExifTag& tag, std::uint64_t e) {
    const std::uint32_t n = TypeLength(tag.DataType);
    if (tag.Count == 0 || n == 0) return;
    const std::uint64_t size = std::uint64_t{n} * tag.Count;  // at most 8 * (2^32 - 1)
    const std::uint64_t at = size > 4 ? tag.ValueField : e + 8;
    const auto source = block_.Bytes(at, size);
    if (!source || size > value_bytes_left_) return;
    value_bytes_left_ -= size;
    tag.Value.resize(static_cast<std::size_t>(size));
    const std::size_t step = (tag.DataType == 5 || tag.DataType == 10) ? 4 : n;
    const std::span<std::uint8_t> value(tag.Value);
    for (std::size_t i = 0; i < tag.Value.size(); i += step) {
      CopyBytes(value.subspan(i, step), source->subspan(i, step), is_intel_ ? 1 : 0);
    }
  }

  const ByteReader& block_;
  bool is_intel_;
  std::set<std::uint32_t> visited_;
  std::uint32_t entries_left_ = k_max_entries;
  std::uint64_t value_bytes_left_ = k_max_value_bytes;
};

// The EXIF APP1 segment whose marker is at p; the scan goes on after it whatever happens here.
void read_exif_segment(const ByteReader& in, std::uint64_t p, ExifData& data,
                       std::uint64_t& TiffBase, std::uint32_t& ThumbOffset,
                       std::uint32_t& ThumbLength) {
  data.App1Marker = 0xFF | std::uint32_t{k_app1} << 8;
  data.App1Length = in.U16(p + 2, false).value_or(0);
  if (const auto id = in.Bytes(p + 4, data.ExifId.size())) {
    std::copy(id->begin(), id->end(), data.ExifId.begin());
  } else if (const auto shorter = in.Bytes(p + 4, data.ExifId.size() - 1)) {
    std::copy(shorter->begin(), shorter->end(), data.ExifId.begin());
  }
  const std::uint64_t b = p + 10;
  TiffBase = b;
  const ByteReader block = in.Slice(b, p + 2 + data.App1Length);
  const auto order = block.U16(0, true);
  if (!order) return;
  data.ByteOrder = *order;
  const bool is_intel = data.ByteOrder == 0x4949;
  const auto ifd0_offset = block.U32(4, is_intel);
  if (!ifd0_offset) return;

  IfdWalker walker(block, is_intel);
  auto keep = [](ExifDirectory& into, std::optional<ExifDirectory> read) {
    if (read) into = std::move(*read);
  };
  auto in_exif_dir = [&](const ExifTag& tag) {
    if (tag.Tag == k_tag_interop_ifd) {
      keep(data.InteropDir, walker.ReadDirectory(tag.ValueField, [](const ExifTag&) {}));
    }
  };
  auto in_ifd0 = [&](const ExifTag& tag) {
    if (tag.Tag == k_tag_exif_ifd) {
      keep(data.ExifDir[0], walker.ReadDirectory(tag.ValueField, in_exif_dir));
    } else if (tag.Tag == k_tag_gps_ifd) {
      keep(data.GPSDir[0], walker.ReadDirectory(tag.ValueField, [](const ExifTag&) {}));
    }
  };
  keep(data.Images[0], walker.ReadDirectory(*ifd0_offset, in_ifd0));
  data.Images[0].Offset = *ifd0_offset;
  if (data.Images[0].EntryCount == 0) return;

  const std::uint32_t ifd1_offset = walker.NextLink(*ifd0_offset, data.Images[0].EntryCount);
  if (ifd1_offset == 0) return;
  std::uint32_t thumb_offset = 0, thumb_length = 0;
  auto in_ifd1 = [&](const ExifTag& tag) {
    std::uint32_t number;
    if (tag.DataType == 4) {
      number = tag.ValueField;
    } else if (tag.DataType == 3) {
      number = walker.FirstShort(tag.ValueField);
    } else {
      return;
    }
    if (tag.Tag == 0x0202 || tag.Tag == 0x0117) thumb_length = number;
    if (tag.Tag == 0x0201 || tag.Tag == 0x0111) thumb_offset = number;
  };
  keep(data.Images[1], walker.ReadDirectory(ifd1_offset, in_ifd1));
  data.Images[1].Offset = ifd1_offset;
  ThumbOffset = thumb_offset;
  if (thumb_length == 0) return;
  // Taken from the file rather than the block: some cameras let the thumbnail run a byte past
  // the end of the segment, and it is only copied, never parsed.
  if (const auto thumb = in.Bytes(b + thumb_offset, thumb_length)) {
    data.Thumbnail.assign(thumb->begin(), thumb->end());
    ThumbLength = thumb_length;
  }
}

}  // namespace

std::optional<FileHead> LoadFileBytes(const std::string& file_name) {
  const auto file = FichierOctets::ouvrir(file_name);
  if (!file) return std::nullopt;
  const std::uint64_t length = file->size();

  FileHead head;
  head.file_length = length;
  const std::uint64_t limit = std::min<std::uint64_t>(length, k_max_header_bytes);
  bool at_end = false;
  // Makes the first `end` bytes available when the file and the limit allow it, reading a
  // little ahead so that a header of small segments takes few reads.
  auto need = [&](std::uint64_t end) {
    constexpr std::uint64_t k_read_ahead = std::uint64_t{16} * 1024;
    while (head.bytes.size() < end && head.bytes.size() < limit && !at_end) {
      const std::size_t old_size = head.bytes.size();
      const auto want = static_cast<std::size_t>(
          std::min(std::max(k_read_ahead, end - old_size), limit - old_size));
      const std::vector<std::uint8_t> got = file->Read(old_size, want);
      head.bytes.insert(head.bytes.end(), got.begin(), got.end());
      at_end = got.size() < want;
    }
    return head.bytes.size() >= end;
  };

  const FormatFichier format = need(12) ? format_fichier(head.bytes) : FormatFichier::autre;
  if (format == FormatFichier::heif || format == FormatFichier::avif) {
    // The item tables, then each metadata item read where they say it lies.
    const std::vector<std::uint8_t> meta = HeifMetaBox(*file, k_max_header_bytes);
    const HeifMetadataItems items = FindHeifMetadata(meta);
    const HeifSize size = HeifUprightSize(meta);
    head.heif = true;
    head.heif_width = size.width;
    head.heif_height = size.height;
    auto read_item = [&](const std::vector<HeifExtent>& extents) {
      std::vector<std::uint8_t> item;
      for (const HeifExtent& e : extents) {
        // An item larger than a JPEG segment could not be given to the readers anyway.
        if (e.length > 0xFFFF - item.size() || e.offset > length || e.length > length - e.offset) {
          return std::vector<std::uint8_t>();
        }
        const std::vector<std::uint8_t> extent =
            file->Read(e.offset, static_cast<std::size_t>(e.length));
        if (extent.size() != e.length) return std::vector<std::uint8_t>();
        item.insert(item.end(), extent.begin(), extent.end());
      }
      return item;
    };
    head.bytes = HeifMetadataAsJpegHead(read_item(items.exif), read_item(items.xmp));
    head.file_length = head.bytes.size();
    return head;
  }
  if (format == FormatFichier::png || format == FormatFichier::webp ||
      format == FormatFichier::gif) {
    const MetadonneesImage m = format == FormatFichier::png    ? lire_metadonnees_png(*file)
                               : format == FormatFichier::webp ? lire_metadonnees_webp(*file)
                                                               : lire_metadonnees_gif(*file);
    // Given to the JPEG readers as a HEIF Exif item is: a zero offset, then the TIFF header.
    std::vector<std::uint8_t> exif;
    if (!m.exif.empty()) {
      exif.assign(4, 0);
      exif.insert(exif.end(), m.exif.begin(), m.exif.end());
    }
    head.bytes = HeifMetadataAsJpegHead(exif, m.xmp);
    head.file_length = head.bytes.size();
    head.heif = true;
    head.heif_width = m.largeur;
    head.heif_height = m.hauteur;
    // Stored sideways and turned by its Exif orientation, as a JPEG is.
    if (OrientationFromJpeg(head.bytes) >= 5) std::swap(head.heif_width, head.heif_height);
    return head;
  }
  // Walk the segment chain the way ParseExif will, only to know how far to read.
  if (need(2)) {
    std::uint64_t p = 2;
    while (need(p + 4)) {
      const auto segment = ParcoursSegments(ByteReader(head.bytes), k_regles_exif, p).suivant();
      if (!segment) break;
      p = segment->fin();
    }
  }
  // A file that shrank since its size was taken: what was read is all there is.
  if (at_end) head.file_length = head.bytes.size();
  return head;
}

ExifData ParseExif(const std::string& file_name, std::span<const std::uint8_t> bytes,
                   std::uint64_t file_length, std::uint64_t& TiffBase, std::uint32_t& ThumbOffset,
                   std::uint32_t& ThumbLength) {
  TiffBase = 0;
  ThumbOffset = 0;
  ThumbLength = 0;
  file_length = std::max<std::uint64_t>(file_length, bytes.size());
  ExifData data;
  data.FileName = file_name;
  const ByteReader in(bytes);
  if (!commence_par_soi(in)) return data;

  data.Images.resize(2);
  data.GPSDir.resize(1);
  data.ExifDir.resize(1);
  bool exif_done = false;
  ParcoursSegments segments(in, k_regles_exif);
  while (segments.position() + 3 <= file_length) {
    const auto s = segments.suivant();
    if (!s) {
      if (segments.sur_donnees_image()) {
        data.ImageDataStart = segments.position();
        data.ImageDataLength = file_length - segments.position() - 2;
      }
      break;
    }
    // Only the first EXIF APP1 is parsed; an APP1 of another kind before it (XMP) is an
    // ordinary segment, so that its EXIF block is still found.
    if (s->marqueur == k_app1 && !exif_done && holds_exif(in, s->donnees())) {
      exif_done = true;
      read_exif_segment(in, s->debut, data, TiffBase, ThumbOffset, ThumbLength);
      continue;
    }
    data.Markers.push_back({0xFF | std::uint32_t{s->marqueur} << 8, s->longueur, s->donnees()});
  }
  return data;
}

ExifData ReadExifData(const std::string& file_name, std::uint32_t& ThumbLength) {
  const auto head = LoadFileBytes(file_name);
  if (!head) {
    ExifData data;
    data.FileName = file_name;
    return data;
  }
  std::uint64_t tiff_base;
  std::uint32_t thumb_offset, thumb_length;
  ExifData data =
      ParseExif(file_name, head->bytes, head->file_length, tiff_base, thumb_offset, thumb_length);
  if (thumb_length != 0) ThumbLength = thumb_length;
  return data;
}

ExifData ReadExifData(std::span<const std::uint8_t> file_bytes, std::uint32_t& ThumbLength) {
  std::uint64_t tiff_base;
  std::uint32_t thumb_offset, thumb_length;
  ExifData data =
      ParseExif({}, file_bytes, file_bytes.size(), tiff_base, thumb_offset, thumb_length);
  if (thumb_length != 0) ThumbLength = thumb_length;
  return data;
}

}  // namespace galerion
