#include "tools/cresizer/redimensionnement.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "generator/raison_systeme.h"
#include "tools/cresizer/empreinte.h"
#include "tools/cresizer/encodage_jpeg.h"
#include "tools/cresizer/fichier_atomique.h"
#include "tools/cresizer/lanczos.h"
#include "tools/cresizer/orientation_pixels.h"
#include "tools/cresizer/segments_jpeg.h"
#include "tools/cresizer/source_jpeg.h"

namespace cresizer {
namespace {

const std::string k_prefixe = "cresizer : ";

Image orienter_image(Image img, int orientation) {
  if (orientation < 2 || orientation > 8) return img;
  for (Plan& p : img.plans) p = orienter(p, orientation);
  if (orientation_echange_axes(orientation)) {
    std::swap(img.largeur, img.hauteur);
    std::swap(img.etendue_x, img.etendue_y);
    std::swap(img.facteur_x, img.facteur_y);
  }
  return img;
}

// What stands at an output's name: nothing, a regular file, a link (replaced, never
// followed), or something that must not be replaced (a device, a FIFO, a folder...).
enum class Destination { absente, fichier, lien, autre_chose };

Destination nature_destination(const std::string& chemin, int& erreur) {
  struct stat st {};
  // Any other failure is for the writing itself to report.
  if (::lstat(chemin.c_str(), &st) != 0) return Destination::absente;
  if (S_ISREG(st.st_mode)) return Destination::fichier;
  if (S_ISLNK(st.st_mode)) return Destination::lien;
  erreur = S_ISDIR(st.st_mode) ? EISDIR : 0;
  return Destination::autre_chose;
}

bool meme_fichier(const std::string& chemin, const EtatFichier& source) {
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 &&
         static_cast<std::uint64_t>(st.st_dev) == source.peripherique &&
         static_cast<std::uint64_t>(st.st_ino) == source.inode;
}

}  // namespace

Dimensions dimensions_sortie(int largeur, int hauteur, int largeur_demandee) {
  if (largeur_demandee >= largeur) return {largeur, hauteur};
  const std::int64_t l = largeur_demandee;
  const std::int64_t h = (2 * l * hauteur + largeur) / (2 * std::int64_t{largeur});
  return {largeur_demandee, static_cast<int>(std::max<std::int64_t>(h, 1))};
}

Image reduire(const Image& source, int largeur, int hauteur) {
  Image sortie;
  sortie.modele = source.modele;
  sortie.largeur = largeur;
  sortie.hauteur = hauteur;
  sortie.etendue_x = largeur;
  sortie.etendue_y = hauteur;
  const int canaux = source.modele == Modele::rgb ? 3 : 1;
  sortie.plans.emplace_back(largeur, hauteur, canaux);
  sortie.facteur_x = {1};
  sortie.facteur_y = {1};
  if (source.modele == Modele::ycbcr) {
    for (int c = 1; c < 3; ++c) {
      sortie.plans.emplace_back((largeur + 1) / 2, (hauteur + 1) / 2, 1);
      sortie.facteur_x.push_back(2);
      sortie.facteur_y.push_back(2);
    }
  }
  const double ex = source.etendue_x / largeur;
  const double ey = source.etendue_y / hauteur;
  for (std::size_t c = 0; c < sortie.plans.size(); ++c) {
    // Source samples per output sample, counted in each plane's own samples.
    const double sx = ex * sortie.facteur_x[c] / source.facteur_x[c];
    const double sy = ey * sortie.facteur_y[c] / source.facteur_y[c];
    redimensionner(source.plans[c], sortie.plans[c], sx, sy);
  }
  return sortie;
}

std::vector<std::string> produire(const std::string& chemin_source,
                                  const std::vector<Sortie>& sorties) {
  std::vector<std::string> lignes;
  auto ouverte = SourceJpeg::ouvrir(chemin_source);
  if (!ouverte) return {k_prefixe + ouverte.error()};
  SourceJpeg source = std::move(ouverte).value();
  const EtatFichier& etat = source.etat();

  // Only the state of the source and the heads of the outputs are needed to know what is
  // left to do: an unchanged album is checked without decoding anything.
  std::vector<Sortie> a_faire;
  for (const Sortie& s : sorties) {
    int erreur = 0;
    const Destination nature = nature_destination(s.destination, erreur);
    if (meme_fichier(s.destination, etat)) {
      lignes.push_back(k_prefixe + "impossible d'écrire « " + s.destination +
                       " » : c'est le fichier source lui-même");
    } else if (nature == Destination::autre_chose) {
      // A device such as /dev/full must never be replaced by a picture.
      lignes.push_back(k_prefixe + "impossible d'écrire « " + s.destination + " » : " +
                       (erreur != 0 ? galerion::raison_systeme(erreur)
                                    : std::string("ce n'est pas un fichier ordinaire")));
    } else if (nature != Destination::fichier || !sortie_a_jour(s.destination, etat, s.largeur)) {
      // Only a regular file is read for its stamp: a link is replaced whatever it points at.
      a_faire.push_back(s);
    }
  }
  if (a_faire.empty()) return lignes;
  std::stable_sort(a_faire.begin(), a_faire.end(),
                   [](const Sortie& a, const Sortie& b) { return a.largeur > b.largeur; });

  if (auto lu = source.lire(); !lu) {
    lignes.push_back(k_prefixe + lu.error());
    return lignes;
  }
  const int orientation = source.orientation();
  const bool echange = orientation_echange_axes(orientation);
  const int droite_l = echange ? source.hauteur() : source.largeur();
  const int droite_h = echange ? source.largeur() : source.hauteur();

  // The largest output, made from the decode; it is resized in the stored frame (the
  // smaller picture is cheaper to turn) and then turned upright.
  const Dimensions grande = dimensions_sortie(droite_l, droite_h, a_faire.front().largeur);
  const int stockee_l = echange ? grande.hauteur : grande.largeur;
  const int stockee_h = echange ? grande.largeur : grande.hauteur;
  const int reduction = choisir_reduction(source.largeur(), source.hauteur(), stockee_l, stockee_h);
  Image image_grande;
  {
    auto decodee = source.decoder(reduction);
    if (!decodee) {
      lignes.push_back(k_prefixe + decodee.error());
      return lignes;
    }
    image_grande = orienter_image(reduire(*decodee, stockee_l, stockee_h), orientation);
  }
  const auto octets_grande = encoder(image_grande);

  for (const Sortie& s : a_faire) {
    const Dimensions d = dimensions_sortie(droite_l, droite_h, s.largeur);
    galerion::Result<std::vector<std::uint8_t>> octets =
        d == grande ? octets_grande : encoder(reduire(image_grande, d.largeur, d.hauteur));
    if (!octets) {
      lignes.push_back(k_prefixe + "impossible d'écrire « " + s.destination +
                       " » : " + octets.error());
      continue;
    }
    const auto fichier = avec_commentaire(*octets, commentaire_sortie(etat, s.largeur));
    if (auto ecrit = ecrire_atomiquement(s.destination, fichier); !ecrit) {
      lignes.push_back(k_prefixe + ecrit.error());
    }
  }
  return lignes;
}

}  // namespace cresizer
