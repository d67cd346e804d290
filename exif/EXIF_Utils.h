// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF_Utils: the byte, type and text routines of the EXIF reader, and the display text of a
// tag's value. Texts are returned as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace galerion {

// Bytes per component of an EXIF data type (1 BYTE .. 12 DOUBLE); 0 for any other number.
std::uint32_t TypeLength(std::uint32_t data_type);

// mode 1: copies the bytes as they are; mode 0: in reverse order (source byte i goes to
// destination byte n - 1 - i); any other mode copies nothing. n is the smaller of the sizes.
void CopyBytes(std::span<std::uint8_t> destination, std::span<const std::uint8_t> source, int mode);

// Display text of a value whose components are little-endian (as ExifTag::Value holds them).
// Never fails: with fewer bytes than Count implies, only the complete components are shown.
std::string FormatTagValue(std::span<const std::uint8_t> value, std::uint32_t count,
                           std::uint32_t data_type);

// UTF-16LE text (the Windows title and comment tags) up to the first zero code unit, or to
// the end when there is none; a lone surrogate becomes U+FFFD, an odd last byte is ignored.
std::string WideBytesToText(std::span<const std::uint8_t> bytes);

// The same for UTF-16BE text (the texts of QuickTime and MP4 files).
std::string Utf16BeToText(std::span<const std::uint8_t> bytes);

// Windows-1252 bytes (ASCII values of files written on Windows) to UTF-8, all bytes.
std::string Windows1252ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace galerion
