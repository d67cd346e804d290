// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "commun/raison_systeme.h"
#include "tools/cresizer/source_heif.h"
#include "tools/cresizer/source_image.h"
#include "tools/cresizer/source_jpeg.h"

namespace cresizer {

FichierSource::FichierSource(FichierSource&& autre) noexcept { *this = std::move(autre); }

FichierSource& FichierSource::operator=(FichierSource&& autre) noexcept {
  if (this != &autre) {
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
  auto echec = [&chemin](const std::string& raison) {
    return galerion::echec("impossible de lire « " + chemin + " » : " + raison);
  };
  FichierSource s;
  s.chemin_ = chemin;
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
  // Reads of a regular file ignore the flag.
  s.fd_ = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (s.fd_ < 0) return echec(galerion::raison_systeme(errno));
  struct stat st {};
  if (::fstat(s.fd_, &st) != 0) return echec(galerion::raison_systeme(errno));
  if (S_ISDIR(st.st_mode)) return echec(galerion::raison_systeme(EISDIR));
  if (!S_ISREG(st.st_mode)) return echec("ce n'est pas un fichier ordinaire");
  s.etat_ = etat_fichier(st);
  return s;
}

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
  if (etat_.taille > k_octets_max) return echec("fichier trop volumineux pour une photo");
  const std::size_t attendu = static_cast<std::size_t>(etat_.taille);
  octets_.reset(new std::uint8_t[std::max<std::size_t>(attendu, 1)]);
  std::size_t lu = 0;
  while (lu < attendu) {
    const ssize_t n = ::pread(fd_, octets_.get() + lu, attendu - lu, static_cast<off_t>(lu));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return echec(galerion::raison_systeme(errno));
    if (n == 0) break;  // shortened while we read: the readers' header checks decide
    lu += static_cast<std::size_t>(n);
  }
  taille_lue_ = lu;
  return galerion::succes();
}

galerion::Result<std::unique_ptr<LecteurImage>> lire_source(const FichierSource& fichier) {
  if (est_heif(fichier.octets())) {
    auto heif = SourceHeif::analyser(fichier.chemin(), fichier.octets());
    if (!heif) return galerion::echec(heif.error());
    return std::unique_ptr<LecteurImage>(std::make_unique<SourceHeif>(std::move(heif).value()));
  }
  auto jpeg = SourceJpeg::analyser(fichier.chemin(), fichier.octets());
  if (!jpeg) return galerion::echec(jpeg.error());
  return std::unique_ptr<LecteurImage>(std::make_unique<SourceJpeg>(std::move(jpeg).value()));
}

}  // namespace cresizer
