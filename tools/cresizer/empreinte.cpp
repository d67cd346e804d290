/*
 * Decides whether a resized output is still current for its source. commentaire_sortie hashes the
 * source's size, modification time, device and inode, together with k_version_reglages and the
 * output width, into a short text. sortie_a_jour reads the first 4096 bytes of the output. It
 * requires the output to be no older than the source, and its first comment to equal that text. A
 * change in any hashed field changes the text, so the output no longer counts as current.
 */
#include "tools/cresizer/empreinte.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <span>

#include "tools/cresizer/segments_jpeg.h"

namespace cresizer {
namespace {

// FNV-1a, 64 bits: collisions between two states of the same file are not a concern here.
class Fnv64 {
 public:
  // Folds the value in one byte at a time, low byte first: XOR, then multiply by the FNV prime.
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

// With a width of 1024 the text reads "cresizer v<version> l1024 " followed by the hash as 16 hex
// digits.
std::string commentaire_sortie(const EtatFichier& source, int largeur) {
  Fnv64 h;
  h.ajouter(static_cast<std::uint64_t>(k_version_reglages));
  h.ajouter(source.taille);
  h.ajouter(static_cast<std::uint64_t>(source.modif_s));
  h.ajouter(static_cast<std::uint64_t>(source.modif_ns));
  h.ajouter(source.peripherique);
  h.ajouter(source.inode);
  h.ajouter(static_cast<std::uint64_t>(largeur));
  char texte[80];
  std::snprintf(texte, sizeof texte, "cresizer v%d l%d %016llx", k_version_reglages, largeur,
                static_cast<unsigned long long>(h.valeur()));
  return texte;
}

bool sortie_a_jour(const std::string& destination, const EtatFichier& source, int largeur) {
  const int fd = ::open(destination.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::array<std::uint8_t, 4096> tete{};
  ssize_t lu = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    lu = ::read(fd, tete.data(), tete.size());
  }
  ::close(fd);
  // lu stays -1 when fstat fails or the file is not regular, so missing, unreadable, non-regular
  // and empty outputs all count as stale.
  if (lu <= 0) return false;
  // Timestamps move in kernel ticks: a source and the output made from it in the same tick
  // have equal times, hence "not older" and not "newer".
  const EtatFichier sortie = etat_fichier(st);
  if (sortie.modif_s < source.modif_s ||
      (sortie.modif_s == source.modif_s && sortie.modif_ns < source.modif_ns)) {
    return false;
  }
  // Only the first 4096 bytes are searched, so the comment must lie within them.
  const auto texte =
      premier_commentaire(std::span<const std::uint8_t>(tete.data(), static_cast<std::size_t>(lu)));
  return texte && *texte == commentaire_sortie(source, largeur);
}

}  // namespace cresizer
