// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF_Read: turns one JPEG file into an ExifData record: its header segments, its first EXIF
// APP1 segment, the directories IFD0 and IFD1 (with the thumbnail), Exif, GPS and Interop,
// each entry's value bytes put into little-endian component order.
//
// Only the header part of the file is read (up to the image data, at most
// k_max_header_bytes), and every offset and count in it is distrusted: what lies outside the
// loaded bytes is left absent, so a broken file gives a partial record, never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exif/EXIF_Declare.h"

namespace galerion {

inline constexpr std::uint64_t k_max_header_bytes = 512 * 1024;

// The first bytes of a file, enough to hold its header segments.
struct FileHead {
  std::vector<std::uint8_t> bytes;
  std::uint64_t file_length = 0;
  // A picture other than a JPEG (HEIF, AVIF, PNG, WebP, GIF): `bytes` is the JPEG header made
  // of its Exif and XMP, and these are its size upright (0 when the file does not say).
  bool heif = false;
  std::uint32_t heif_width = 0;
  std::uint32_t heif_height = 0;
};

// Reads the file's header segments (bounded); for a HEIF or AVIF file, a JPEG header made of
// its Exif and XMP items (heif_metadata.h), and likewise for PNG, WebP and GIF
// (metadonnees_images.h). nullopt when the file cannot be read.
std::optional<FileHead> LoadFileBytes(const std::string& file_name);

// Parses `bytes`, the beginning of a file of `file_length` bytes (at least bytes.size()).
// TiffBase receives the file position of the TIFF header, ThumbOffset the thumbnail's offset
// from it and ThumbLength its length, each 0 when absent.
ExifData ParseExif(const std::string& file_name, std::span<const std::uint8_t> bytes,
                   std::uint64_t file_length, std::uint64_t& TiffBase, std::uint32_t& ThumbOffset,
                   std::uint32_t& ThumbLength);

// Reads a file. ThumbLength receives the thumbnail length when the file has a thumbnail and is
// left untouched otherwise. An unreadable file gives a record holding only its name.
ExifData ReadExifData(const std::string& file_name, std::uint32_t& ThumbLength);

// The same for a whole file held in memory.
ExifData ReadExifData(std::span<const std::uint8_t> file_bytes, std::uint32_t& ThumbLength);

}  // namespace galerion
