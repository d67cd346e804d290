// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/inventaire_medias.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "exif/format_fichier.h"
#include "exif/source_octets.h"
#include "exif/video_metadata.h"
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

// A Live Photo's still as its motion part is paired with: a picture by its content. A broken
// file of a photo's name will be left out, and its MOV must then not vanish with it.
bool est_image_par_contenu(const std::string& chemin) {
  const auto fichier = FichierOctets::ouvrir(chemin);
  if (!fichier) return false;
  const std::vector<std::uint8_t> tete = fichier->Read(0, 64);
  if (tete.size() >= 3 && tete[0] == 0xFF && tete[1] == 0xD8 && tete[2] == 0xFF) return true;
  const FormatFichier f = format_fichier(tete);
  return f != FormatFichier::autre && f != FormatFichier::video && f != FormatFichier::son;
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
  std::map<std::string, std::size_t> photos;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    if (!videos[i]) photos.emplace(sans_extension(noms[i]), i);
  }
  // Only a film the reader can open beside a picture is held back: a malformed MOV is listed,
  // for the resizer to say it is unreadable, and a MOV beside a broken still is a video.
  const auto partie_animee = [&](std::size_t i) {
    if (!videos[i] || en_minuscules(fs::path(noms[i]).extension().string()) != ".mov") {
      return false;
    }
    const auto photo = photos.find(sans_extension(noms[i]));
    return photo != photos.end() && est_image_par_contenu(racine + noms[photo->second]) &&
           ReadVideoMetadata(racine + noms[i]).has_value();
  };
  Inventaire inv;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const std::string& nom = noms[i];
    const bool mouvement = !avec_live && partie_animee(i);
    if (mouvement) {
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
