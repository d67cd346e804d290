// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF_Declare: the records that one read of a JPEG file yields (ExifData and its parts).
// Positions are byte indices into the file; offsets inside the EXIF block are counted from
// the TIFF header, as the file stores them. An empty vector stands for "absent": a list the
// file does not have, or a value that could not be read without leaving the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace galerion {

// One header segment of the JPEG stream.
struct JpegMarker {
  // The two marker bytes in file order as a little-endian number: APP1 is 0xE1FF.
  std::uint32_t Marker = 0;
  // The segment's big-endian length field (it counts itself, not the marker).
  std::uint32_t Length = 0;
  // Position of the segment's data: the marker's position + 4.
  std::uint64_t Offset = 0;
};

// One directory entry.
struct ExifTag {
  std::uint32_t Tag = 0;
  std::uint16_t DataType = 0;  // 1..12 in a sound file
  std::uint32_t Count = 0;
  // The 4-byte value/offset field decoded in the file's byte order.
  std::uint32_t ValueField = 0;
  // TypeLength(DataType) * Count bytes, every component little-endian whatever the file's
  // order; empty when Count is 0, the type is unknown or the bytes lie outside the file.
  std::vector<std::uint8_t> Value;
};

struct ExifDirectory {
  std::uint32_t Offset = 0;  // from the TIFF header; only set for IFD0 and IFD1
  // The directory's entry count as stored; Entries holds those that could be read.
  std::uint32_t EntryCount = 0;
  std::vector<ExifTag> Entries;
};

struct ExifData {
  std::string FileName;
  std::uint32_t App1Marker = 0;
  std::uint32_t App1Length = 0;
  // The 7 bytes after the APP1 length field: "Exif", two zeros, first byte of the TIFF header.
  std::array<std::uint8_t, 7> ExifId{};
  // The TIFF header's first two bytes as a little-endian number: 0x4949 "II", 0x4D4D "MM".
  std::uint32_t ByteOrder = 0;
  // IFD0 (main image) and IFD1 (thumbnail); empty when the file is not a JPEG.
  std::vector<ExifDirectory> Images;
  std::vector<ExifDirectory> GPSDir;   // one element for a JPEG, none otherwise
  std::vector<ExifDirectory> ExifDir;  // one element for a JPEG, none otherwise
  ExifDirectory InteropDir;
  std::vector<std::uint8_t> Thumbnail;
  // Header segments met by the scan, the EXIF APP1 segment excluded.
  std::vector<JpegMarker> Markers;
  // Where the scan met a byte pair that is not a segment marker, and the number of bytes
  // after that pair; both 0 when the scan ended otherwise.
  std::uint64_t ImageDataStart = 0;
  std::uint64_t ImageDataLength = 0;
};

}  // namespace galerion
