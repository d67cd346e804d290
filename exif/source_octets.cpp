// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/source_octets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace galerion {
namespace {

// The number the bytes hold, least significant byte first when is_intel.
std::uint64_t number(std::span<const std::uint8_t> b, bool is_intel) {
  // Bytes are shifted in most significant first, taken from the back when is_intel. So 12 34 gives
  // 0x3412 for Intel order and 0x1234 otherwise. Up to 8 bytes fit.
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < b.size(); ++i) v = (v << 8) | b[is_intel ? b.size() - 1 - i : i];
  return v;
}

}  // namespace

// n is cut to what remains after offset, so Bytes cannot fail here. An offset at or past the end
// gives an empty vector.
std::vector<std::uint8_t> ByteReader::Read(std::uint64_t offset, std::size_t n) const {
  if (offset >= size()) return {};
  const auto b = Bytes(offset, std::min<std::uint64_t>(n, size() - offset));
  return b ? std::vector<std::uint8_t>(b->begin(), b->end()) : std::vector<std::uint8_t>();
}

// The span points into the caller's memory; it is valid only as long as those bytes are. nullopt
// unless the whole range lies inside.
std::optional<std::span<const std::uint8_t>> ByteReader::Bytes(std::uint64_t pos,
                                                               std::uint64_t n) const {
  if (!Has(pos, n)) return std::nullopt;
  return bytes_.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(n));
}

// Never fails: pos past the end, or end before pos, gives an empty reader.
ByteReader ByteReader::Slice(std::uint64_t pos, std::uint64_t end) const {
  const std::uint64_t from = std::min<std::uint64_t>(pos, bytes_.size());
  const std::uint64_t to = std::clamp<std::uint64_t>(end, from, bytes_.size());
  return ByteReader(
      bytes_.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

std::optional<std::uint8_t> ByteReader::U8(std::uint64_t pos) const {
  const auto b = Bytes(pos, 1);
  if (!b) return std::nullopt;
  return b->front();
}

std::optional<std::uint16_t> ByteReader::U16(std::uint64_t pos, bool is_intel) const {
  const auto b = Bytes(pos, 2);
  if (!b) return std::nullopt;
  return static_cast<std::uint16_t>(number(*b, is_intel));
}

std::optional<std::uint32_t> ByteReader::U32(std::uint64_t pos, bool is_intel) const {
  const auto b = Bytes(pos, 4);
  if (!b) return std::nullopt;
  return static_cast<std::uint32_t>(number(*b, is_intel));
}

std::optional<std::uint64_t> ByteReader::U64(std::uint64_t pos, bool is_intel) const {
  const auto b = Bytes(pos, 8);
  if (!b) return std::nullopt;
  return number(*b, is_intel);
}

// O_CLOEXEC keeps the descriptor out of any child process. Each failure after open closes fd, so
// none is left open.
std::optional<FichierOctets> FichierOctets::ouvrir(const std::string& chemin) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return std::nullopt;
  }
  return FichierOctets(fd, static_cast<std::uint64_t>(st.st_size));
}

// The source's descriptor is set to -1 so that its destructor does not close the one now held
// here.
FichierOctets::FichierOctets(FichierOctets&& autre) noexcept
    : fd_(std::exchange(autre.fd_, -1)), taille_(autre.taille_) {}

// The self-move check keeps the descriptor from being closed and then taken back.
FichierOctets& FichierOctets::operator=(FichierOctets&& autre) noexcept {
  if (this != &autre) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(autre.fd_, -1);
    taille_ = autre.taille_;
  }
  return *this;
}

FichierOctets::~FichierOctets() {
  if (fd_ >= 0) ::close(fd_);
}

// pread leaves the descriptor's file offset alone. Short reads are continued, and EINTR is
// retried. An error or end of file (the file shrank since opening) stops the loop.
std::vector<std::uint8_t> FichierOctets::Read(std::uint64_t offset, std::size_t n) const {
  if (offset >= taille_) return {};
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, taille_ - offset));
  std::vector<std::uint8_t> out(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r =
        ::pread(fd_, std::span(out).subspan(got).data(), n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  // The vector is trimmed to the bytes actually read, so callers see a short result instead of
  // zeros.
  out.resize(got);
  return out;
}

}  // namespace galerion
