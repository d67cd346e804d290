// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/inventaire_medias.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>

#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "exif/format_fichier.h"
#include "generator/noms_photos.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// What a file is by its first bytes; a file too short or of no known kind goes by its name,
// and the resizer then says what is wrong with it.
enum class Genre { jpeg_ou_heif, png, webp, avif, gif, video };

Genre genre_media(const std::string& chemin, const std::string& nom) {
  unsigned char tete[64] = {};
  ssize_t n = -1;
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    n = ::pread(fd, tete, sizeof tete, 0);
    ::close(fd);
  }
  if (n >= 2 && tete[0] == 0xFF && tete[1] == 0xD8) return Genre::jpeg_ou_heif;
  const auto lus =
      std::span<const std::uint8_t>(tete, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  switch (format_fichier(lus)) {
    case FormatFichier::heif:
      return Genre::jpeg_ou_heif;
    case FormatFichier::png:
      return Genre::png;
    case FormatFichier::webp:
      return Genre::webp;
    case FormatFichier::avif:
      return Genre::avif;
    case FormatFichier::gif:
      return Genre::gif;
    case FormatFichier::video:
      return Genre::video;
    case FormatFichier::son:
    case FormatFichier::autre:
      break;
  }
  return est_nom_video(nom) ? Genre::video : Genre::jpeg_ou_heif;
}

void compter(GenresPhotos& genres, Genre genre) {
  switch (genre) {
    case Genre::png:
      ++genres.png;
      break;
    case Genre::webp:
      ++genres.webp;
      break;
    case Genre::avif:
      ++genres.avif;
      break;
    case Genre::gif:
      ++genres.gif;
      break;
    case Genre::jpeg_ou_heif:
    case Genre::video:
      break;
  }
}

std::string sans_extension(const std::string& nom) {
  const auto point = nom.rfind('.');
  return en_minuscules(point == std::string::npos ? nom : nom.substr(0, point));
}

}  // namespace

Result<std::vector<std::string>> lister_photos(const std::string& dossier) {
  const char* quoi = "le dossier des photos";
  std::vector<std::string> noms;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec);
  if (ec) {
    return echec(std::string("Impossible de lire ") + quoi + " « " + dossier + " » : " +
                 raison_systeme(ec));
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      return echec(std::string("Impossible de lire ") + quoi + " « " + dossier + " » : " +
                   raison_systeme(ec));
    }
    const std::string nom = it->path().filename().string();
    std::error_code ec_fichier;
    if (est_nom_media(nom) && it->is_regular_file(ec_fichier)) noms.push_back(nom);
  }
  trier_noms(noms);
  return noms;
}

Result<Inventaire> inventorier_medias(const std::string& dossier, bool avec_live,
                                      const std::atomic<bool>* arret) {
  const auto noms = lister_photos(dossier);
  if (!noms.ok()) return echec(noms.error());
  return inventorier_medias(dossier, *noms, avec_live, arret);
}

Result<Inventaire> inventorier_medias(const std::string& dossier,
                                      const std::vector<std::string>& noms, bool avec_live,
                                      const std::atomic<bool>* arret) {
  const std::string racine = dossier.empty() || dossier.back() == '/' ? dossier : dossier + "/";
  std::vector<Genre> genres;
  std::vector<bool> videos;
  for (const auto& nom : noms) {
    if (arret != nullptr && arret->load()) {
      return echec("Lecture du dossier des photos « " + dossier + " » interrompue.");
    }
    genres.push_back(genre_media(racine + nom, nom));
    videos.push_back(genres.back() == Genre::video);
  }

  // The photos by name without extension, letter case aside: a MOV of the same name is
  // the motion part of a Live Photo.
  std::map<std::string, int> photos;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    if (!videos[i]) ++photos[sans_extension(noms[i])];
  }
  Inventaire inv;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const std::string& nom = noms[i];
    const bool mouvement = videos[i] && en_minuscules(fs::path(nom).extension().string()) == ".mov" &&
                           photos.count(sans_extension(nom)) != 0;
    if (mouvement && !avec_live) {
      inv.live.push_back(nom);
      continue;
    }
    inv.noms.push_back(nom);
    inv.videos.push_back(videos[i]);
    ++(videos[i] ? inv.nb_videos : inv.nb_photos);
    compter(inv.genres, genres[i]);
  }
  return inv;
}

}  // namespace galerion
