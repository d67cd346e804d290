// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "commun/raison_systeme.h"
#include "exif/format_fichier.h"
#include "tools/cresizer/source_gif.h"
#include "tools/cresizer/source_heif.h"
#include "tools/cresizer/source_image.h"
#include "tools/cresizer/source_jpeg.h"
#include "tools/cresizer/source_png.h"
#include "tools/cresizer/source_webp.h"

namespace cresizer {

// Leaves `autre` with fd_ at -1 through the move assignment, so only the new object ever closes
// the descriptor.
FichierSource::FichierSource(FichierSource&& autre) noexcept { *this = std::move(autre); }

FichierSource& FichierSource::operator=(FichierSource&& autre) noexcept {
  if (this != &autre) {
    // The descriptor held before the move is closed first; without this it would leak when a
    // source is moved onto an open one.
    if (fd_ >= 0) ::close(fd_);
    chemin_ = std::move(autre.chemin_);
    fd_ = std::exchange(autre.fd_, -1);
    etat_ = autre.etat_;
    octets_ = std::move(autre.octets_);
    taille_lue_ = autre.taille_lue_;
  }
  return *this;
}

FichierSource::~FichierSource() {
  if (fd_ >= 0) ::close(fd_);
}

galerion::Result<FichierSource> FichierSource::ouvrir(const std::string& chemin) {
  // Every failure message names the path, so one bad photo in a batch can be found.
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  FichierSource s;
  s.chemin_ = chemin;
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
  // Reads of a regular file ignore the flag.
  s.fd_ = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A missing file, a denied permission and the like are reported with the system's own wording
  // for errno.
  if (s.fd_ < 0) return echec(galerion::raison_systeme(errno));
  struct stat st {};
  if (::fstat(s.fd_, &st) != 0) return echec(galerion::raison_systeme(errno));
  // A directory gets the EISDIR wording; devices, FIFOs and sockets fall to the next line and are
  // refused in plain words.
  if (S_ISDIR(st.st_mode)) return echec(galerion::raison_systeme(EISDIR));
  if (!S_ISREG(st.st_mode)) return echec("ce n'est pas un fichier ordinaire");
  // What the stat gives is kept; lire later takes its taille as the number of bytes to expect.
  s.etat_ = etat_fichier(st);
  return s;
}

// Returns the first `n` bytes, or fewer when the file is shorter or a read fails; pread at an
// explicit offset leaves the descriptor's position untouched.
std::vector<std::uint8_t> FichierSource::tete(std::size_t n) const {
  std::vector<std::uint8_t> octets(n);
  std::size_t lu = 0;
  while (lu < n) {
    const ssize_t r = ::pread(fd_, octets.data() + lu, n - lu, static_cast<off_t>(lu));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    lu += static_cast<std::size_t>(r);
  }
  octets.resize(lu);
  return octets;
}

galerion::Status FichierSource::lire() {
  auto echec = [this](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin_ + " » : " + raison);
  };
  // The size is checked before anything is allocated, so a huge file costs no memory.
  if (etat_.taille > k_octets_max) return echec("fichier trop volumineux pour une photo");
  const std::size_t attendu = static_cast<std::size_t>(etat_.taille);
  // An empty file still gets a one-byte buffer, so the pointer is never null.
  octets_.reset(new std::uint8_t[std::max<std::size_t>(attendu, 1)]);
  std::size_t lu = 0;
  while (lu < attendu) {
    // Reads at most the size seen when the file was opened: bytes added since then are ignored.
    const ssize_t n = ::pread(fd_, octets_.get() + lu, attendu - lu, static_cast<off_t>(lu));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return echec(galerion::raison_systeme(errno));
    if (n == 0) break;  // shortened while we read: the readers' header checks decide
    lu += static_cast<std::size_t>(n);
  }
  // May be less than the size given by stat when the file was cut short during the read.
  taille_lue_ = lu;
  return galerion::succes();
}

namespace {

// Turns a reader of a given format into the common interface; a failure passes through with its
// message unchanged.
template <typename Source>
galerion::Result<std::unique_ptr<LecteurImage>> lecteur(galerion::Result<Source> source) {
  if (!source) return galerion::echec(source.error());
  return std::unique_ptr<LecteurImage>(std::make_unique<Source>(std::move(source).value()));
}

// The kind of picture a name promises, for a file whose content is of no known kind: saying
// that a damaged .heic "is not a JPEG" would mislead.
std::string genre_promis(const std::string& chemin) {
  const auto point = chemin.rfind('.');
  // A dot followed later by a slash belongs to a directory, not to the file name: for
  // "album.v2/photo" nothing is promised.
  if (point == std::string::npos || chemin.find('/', point) != std::string::npos) return {};
  std::string ext = chemin.substr(point + 1);
  // ASCII lower case only, so "IMG_01.HEIC" gives "heic" and then "HEIF".
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "heic" || ext == "heif" || ext == "hif") return "HEIF";
  if (ext == "avif") return "AVIF";
  if (ext == "png") return "PNG";
  if (ext == "webp") return "WebP";
  if (ext == "gif") return "GIF";
  return {};
}

}  // namespace

galerion::Result<std::unique_ptr<LecteurImage>> lire_source(const FichierSource& fichier,
                                                            galerion::CouleurFond fond) {
  const auto octets = fichier.octets();
  // The kind is judged from at most the first 64 bytes of content, whatever the name says.
  switch (galerion::format_fichier(octets.first(std::min<std::size_t>(octets.size(), 64)))) {
    case galerion::FormatFichier::heif:
    case galerion::FormatFichier::avif:
      return lecteur(SourceHeif::analyser(fichier.chemin(), octets, fond));
    case galerion::FormatFichier::png:
      return lecteur(SourcePng::analyser(fichier.chemin(), octets, fond));
    case galerion::FormatFichier::webp:
      return lecteur(SourceWebp::analyser(fichier.chemin(), octets, fond));
    case galerion::FormatFichier::gif:
      return lecteur(SourceGif::analyser(fichier.chemin(), octets, fond));
    default:
      break;
  }
  // Only the first two bytes are compared, but at least three must be present.
  const bool signature_jpeg = octets.size() >= 3 && octets[0] == 0xFF && octets[1] == 0xD8;
  // Only a file with no JPEG start and a name promising another kind stops here: garbage in
  // "x.png" gives "fichier PNG endommagé", while garbage in "x.jpg" goes on to the JPEG reader and
  // its own message.
  if (const std::string genre = genre_promis(fichier.chemin()); !signature_jpeg && !genre.empty()) {
    return galerion::echec("impossible de lire « " + fichier.chemin() + " » : fichier " + genre +
                           " endommagé (son contenu n'est pas celui d'une image " + genre + ")");
  }
  // The JPEG reader is not given the background colour.
  auto jpeg = SourceJpeg::analyser(fichier.chemin(), fichier.octets());
  if (!jpeg) return galerion::echec(jpeg.error());
  return std::unique_ptr<LecteurImage>(std::make_unique<SourceJpeg>(std::move(jpeg).value()));
}

}  // namespace cresizer
