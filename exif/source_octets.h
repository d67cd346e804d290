// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes every reader of exif/ reads, from a file or from memory, through one checked door.
// A reader asks for bytes at a position and gets those that exist: fewer, or none, where the
// source ends, never a byte past it. Positions are 64-bit so that a base plus a 32-bit offset
// read from a file cannot overflow, and every range is checked before it is read.
//
// SourceOctets is the random access that a box walk needs (a movie box may lie after gigabytes
// of media data); ByteReader is the memory source, and the one reader of numbers: what a file
// says is read from it as "present or absent" (nullopt), never by indexing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace galerion {

class SourceOctets {
 public:
  virtual ~SourceOctets() = default;
  virtual std::uint64_t size() const = 0;
  // The n bytes at offset, or fewer where the source ends or cannot be read.
  virtual std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const = 0;
};

// Bytes in memory, not owned.
class ByteReader final : public SourceOctets {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t size() const override { return bytes_.size(); }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const override;

  // True when the n bytes at pos lie inside the bytes.
  bool Has(std::uint64_t pos, std::uint64_t n) const {
    return pos <= bytes_.size() && n <= bytes_.size() - pos;
  }

  std::optional<std::uint8_t> U8(std::uint64_t pos) const;
  // is_intel: least significant byte first ("II"); otherwise most significant first ("MM").
  std::optional<std::uint16_t> U16(std::uint64_t pos, bool is_intel) const;
  std::optional<std::uint32_t> U32(std::uint64_t pos, bool is_intel) const;
  std::optional<std::uint64_t> U64(std::uint64_t pos, bool is_intel) const;
  std::optional<std::span<const std::uint8_t>> Bytes(std::uint64_t pos, std::uint64_t n) const;

  // A reader of the bytes from pos up to end, both clamped to these bytes; its positions count
  // from pos.
  ByteReader Slice(std::uint64_t pos, std::uint64_t end) const;

 private:
  std::span<const std::uint8_t> bytes_;
};

// A regular file read by position: only the pieces asked for are read, whatever its size.
class FichierOctets final : public SourceOctets {
 public:
  // nullopt when the file cannot be opened or is not a regular file. Opened without blocking,
  // so that a named pipe given as a photo or a video cannot hold the run.
  static std::optional<FichierOctets> ouvrir(const std::string& chemin);

  FichierOctets(FichierOctets&& autre) noexcept;
  FichierOctets& operator=(FichierOctets&& autre) noexcept;
  FichierOctets(const FichierOctets&) = delete;
  FichierOctets& operator=(const FichierOctets&) = delete;
  ~FichierOctets() override;

  // The size the file had when it was opened.
  std::uint64_t size() const override { return taille_; }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::size_t n) const override;

 private:
  FichierOctets(int fd, std::uint64_t taille) : fd_(fd), taille_(taille) {}
  int fd_ = -1;
  std::uint64_t taille_ = 0;
};

}  // namespace galerion
