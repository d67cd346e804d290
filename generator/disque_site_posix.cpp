// SPDX-License-Identifier: GPL-3.0-or-later
// The site folder's disk on POSIX: flock on the folder, unlink, lstat.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "exif/empreinte_copie.h"
#include "generator/disque_site.h"

namespace galerion {
namespace {

class DisqueSitePosix final : public DisqueSite {
 public:
  DisqueSitePosix() = default;
  DisqueSitePosix(const DisqueSitePosix&) = delete;
  DisqueSitePosix& operator=(const DisqueSitePosix&) = delete;
  ~DisqueSitePosix() override { liberer(); }

  std::optional<RefusReservation> reserver(const std::string& dossier) override {
    liberer();
    // A lock on the folder itself: held as long as the descriptor is open, gone with the
    // process, and it leaves no file in the site.
    verrou_ = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (verrou_ < 0) return RefusReservation{true, errno};
    if (::flock(verrou_, LOCK_EX | LOCK_NB) != 0) {
      const int numero = errno;
      liberer();
      return RefusReservation{false, numero};
    }
    return std::nullopt;
  }

  void liberer() override {
    if (verrou_ >= 0) ::close(verrou_);
    verrou_ = -1;
  }

  std::vector<std::string> noms(const std::string& dossier) override {
    std::vector<std::string> noms;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dossier, ec), fin; !ec && it != fin;
         it.increment(ec)) {
      noms.push_back(it->path().filename().string());
    }
    return noms;
  }

  bool fichier_ordinaire(const std::string& chemin) override {
    struct stat st {};
    return ::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  bool copie_du_redimensionneur(const std::string& chemin) override {
    return cresizer::est_sortie_cresizer(chemin);
  }

  int retirer(const std::string& chemin) override {
    return ::unlink(chemin.c_str()) == 0 ? 0 : errno;
  }

 private:
  int verrou_ = -1;
};

}  // namespace

std::unique_ptr<DisqueSite> creer_disque_site() { return std::make_unique<DisqueSitePosix>(); }

}  // namespace galerion
