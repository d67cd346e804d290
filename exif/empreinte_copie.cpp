// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/empreinte_copie.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

#include "exif/segments_jpeg.h"

namespace cresizer {
namespace {

// FNV-1a, 64 bits: collisions between two states of the same file are not a concern here.
class Fnv64 {
 public:
  void ajouter(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001B3ULL;
    }
  }
  std::uint64_t valeur() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ULL;
};

// The digest of a version of the settings and of the source's facts.
Fnv64 empreinte_source(int version, const EtatFichier& source) {
  Fnv64 h;
  h.ajouter(static_cast<std::uint64_t>(version));
  h.ajouter(source.taille);
  h.ajouter(static_cast<std::uint64_t>(source.modif_s));
  h.ajouter(static_cast<std::uint64_t>(source.modif_ns));
  h.ajouter(source.peripherique);
  h.ajouter(source.inode);
  return h;
}

}  // namespace

EtatFichier etat_fichier(const struct stat& st) {
  EtatFichier e;
  e.taille = static_cast<std::uint64_t>(st.st_size);
  e.modif_s = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  e.modif_ns = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  e.peripherique = static_cast<std::uint64_t>(st.st_dev);
  e.inode = static_cast<std::uint64_t>(st.st_ino);
  return e;
}

std::string commentaire_sortie(const EtatFichier& source, int largeur) {
  Fnv64 h = empreinte_source(k_version_reglages, source);
  h.ajouter(static_cast<std::uint64_t>(largeur));
  char texte[80];
  std::snprintf(texte, sizeof texte, "cresizer v%d l%d %016llx", k_version_reglages, largeur,
                static_cast<unsigned long long>(h.valeur()));
  return texte;
}

std::string commentaire_video(const EtatFichier& source) {
  const Fnv64 h = empreinte_source(k_version_video, source);
  char texte[80];
  std::snprintf(texte, sizeof texte, "cresizer video v%d %016llx", k_version_video,
                static_cast<unsigned long long>(h.valeur()));
  return texte;
}

std::vector<std::uint8_t> boite_empreinte_video(const EtatFichier& source) {
  const std::string texte = commentaire_video(source);
  std::vector<std::uint8_t> boite(8 + texte.size());
  const auto taille = static_cast<std::uint32_t>(boite.size());
  for (std::size_t i = 0; i < 4; ++i) {
    boite[i] = static_cast<std::uint8_t>(taille >> (24 - 8 * i));
  }
  std::memcpy(boite.data() + 4, "free", 4);
  std::memcpy(boite.data() + 8, texte.data(), texte.size());
  return boite;
}

namespace {

// The head of a regular file (never through a link, never blocking on a FIFO), its state,
// and whether its last two bytes are the end-of-image marker.
struct TeteFichier {
  struct stat st {};
  std::array<std::uint8_t, 4096> octets{};
  std::size_t lu = 0;
  bool fin_image = false;
  // The last bytes, where a video's box is.
  std::array<std::uint8_t, 64> queue{};
  std::size_t lu_queue = 0;
};

bool lire_tete(const std::string& chemin, TeteFichier& t) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  bool ok = false;
  if (::fstat(fd, &t.st) == 0 && S_ISREG(t.st.st_mode) && t.st.st_size >= 4) {
    const ssize_t n = ::read(fd, t.octets.data(), t.octets.size());
    std::uint8_t fin[2] = {0, 0};
    if (n > 0) {
      t.lu = static_cast<std::size_t>(n);
      t.fin_image = ::pread(fd, fin, 2, t.st.st_size - 2) == 2 && fin[0] == 0xFF && fin[1] == 0xD9;
      const auto n_queue = std::min<off_t>(t.st.st_size, static_cast<off_t>(t.queue.size()));
      const ssize_t q =
          ::pread(fd, t.queue.data(), static_cast<std::size_t>(n_queue), t.st.st_size - n_queue);
      t.lu_queue = q > 0 ? static_cast<std::size_t>(q) : 0;
      ok = true;
    }
  }
  ::close(fd);
  return ok;
}

std::optional<std::string> commentaire(const TeteFichier& t) {
  return galerion::premier_commentaire(std::span<const std::uint8_t>(t.octets.data(), t.lu));
}

bool pas_plus_vieux(const EtatFichier& sortie, const EtatFichier& source) {
  // Timestamps move in kernel ticks: a source and the output made from it in the same tick
  // have equal times, hence "not older" and not "newer".
  return sortie.modif_s > source.modif_s ||
         (sortie.modif_s == source.modif_s && sortie.modif_ns >= source.modif_ns);
}

// The text of the 'free' box that ends the file, if one does within the bytes read.
std::optional<std::string> boite_finale(const TeteFichier& t) {
  for (std::size_t n = 8; n <= t.lu_queue; ++n) {
    const std::uint8_t* b = t.queue.data() + t.lu_queue - n;
    const std::uint32_t taille = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                 (std::uint32_t{b[2]} << 8) | b[3];
    if (taille == n && b[4] == 'f' && b[5] == 'r' && b[6] == 'e' && b[7] == 'e') {
      return std::string(reinterpret_cast<const char*>(b + 8), n - 8);
    }
  }
  return std::nullopt;
}

}  // namespace

bool sortie_a_jour(const std::string& destination, const EtatFichier& source, int largeur) {
  TeteFichier t;
  if (!lire_tete(destination, t) || !t.fin_image) return false;
  if (!pas_plus_vieux(etat_fichier(t.st), source)) return false;
  const auto texte = commentaire(t);
  return texte && *texte == commentaire_sortie(source, largeur);
}

bool video_a_jour(const std::string& destination, const EtatFichier& source) {
  TeteFichier t;
  if (!lire_tete(destination, t) || !pas_plus_vieux(etat_fichier(t.st), source)) return false;
  const auto texte = boite_finale(t);
  return texte && *texte == commentaire_video(source);
}

bool est_sortie_cresizer(const std::string& chemin) {
  TeteFichier t;
  if (!lire_tete(chemin, t)) return false;
  if (const auto texte = commentaire(t); texte && texte->rfind("cresizer v", 0) == 0) return true;
  const auto boite = boite_finale(t);
  return boite && boite->rfind("cresizer video v", 0) == 0;
}

}  // namespace cresizer
