#include "tools/cresizer/redimensionnement.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "generator/raison_systeme.h"
#include "tools/cresizer/empreinte.h"
#include "tools/cresizer/encodage_jpeg.h"
#include "tools/cresizer/fichier_atomique.h"
#include "tools/cresizer/lanczos.h"
#include "tools/cresizer/lumiere_lineaire.h"
#include "tools/cresizer/orientation_pixels.h"
#include "tools/cresizer/profil_couleur.h"
#include "tools/cresizer/segments_jpeg.h"
#include "tools/cresizer/source_image.h"

namespace cresizer {
namespace {

const std::string k_prefixe = "cresizer : ";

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

// The destination's own entry, not what a link there points at: the rename replaces a link
// without touching its target, but would replace the source under its own name.
bool meme_fichier(const std::string& chemin, const EtatFichier& source) {
  struct stat st {};
  return ::lstat(chemin.c_str(), &st) == 0 &&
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

ImageLineaire reduire(const SourceLumiere& source, double etendue_x, double etendue_y, int largeur,
                      int hauteur) {
  ImageLineaire sortie(largeur, hauteur, source.canaux());
  redimensionner(source, sortie, etendue_x / largeur, etendue_y / hauteur);
  return sortie;
}

ImageLineaire reduire(const ImageLineaire& source, int largeur, int hauteur) {
  ImageLineaire sortie(largeur, hauteur, source.canaux);
  redimensionner(source, sortie, source.etendue_x / largeur, source.etendue_y / hauteur);
  return sortie;
}

void avertir_sur_stderr(const std::string& ligne) { std::fprintf(stderr, "%s\n", ligne.c_str()); }

std::vector<std::string> produire(const std::string& chemin_source,
                                  const std::vector<Sortie>& sorties, const Avertir& avertir) {
  std::vector<std::string> lignes;
  auto ouverte = FichierSource::ouvrir(chemin_source);
  if (!ouverte) return {k_prefixe + ouverte.error()};
  FichierSource original = std::move(ouverte).value();
  const EtatFichier& etat = original.etat();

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

  if (auto lu = original.lire(); !lu) {
    lignes.push_back(k_prefixe + lu.error());
    return lignes;
  }
  auto lue = lire_source(original);
  if (!lue) {
    lignes.push_back(k_prefixe + lue.error());
    return lignes;
  }
  const LecteurImage& source = **lue;
  const int orientation = source.orientation();
  const bool echange = orientation_echange_axes(orientation);
  const int droite_l = echange ? source.hauteur() : source.largeur();
  const int droite_h = echange ? source.largeur() : source.hauteur();

  // The largest output, made from the decode; every output is resized in the stored frame
  // (the smaller picture is cheaper to turn) and then turned upright.
  auto stockees = [echange](Dimensions d) {
    return echange ? Dimensions{d.hauteur, d.largeur} : d;
  };
  const Dimensions grande = dimensions_sortie(droite_l, droite_h, a_faire.front().largeur);
  const Dimensions grande_stockee = stockees(grande);
  ImageLineaire image_grande;
  {
    const int echelle = source.echelle(grande_stockee.largeur, grande_stockee.hauteur);
    auto decodee = source.decoder(echelle);
    if (!decodee) {
      lignes.push_back(k_prefixe + decodee.error());
      return lignes;
    }
    std::string avertissement;
    const auto lumiere = en_lumiere(std::move(decodee->pixels), source.profil(),
                                    source.cmjn_inverse(), avertissement);
    if (!avertissement.empty()) {
      avertir(k_prefixe + "attention : « " + chemin_source + " » : " + avertissement +
              " ; couleurs prises comme sRGB");
    }
    image_grande = reduire(*lumiere, decodee->etendue_x, decodee->etendue_y, grande_stockee.largeur,
                           grande_stockee.hauteur);
  }
  auto faire = [&](const ImageLineaire& img) {
    return encoder(orienter(en_srgb(img), orientation));
  };
  const auto octets_grande = faire(image_grande);

  for (const Sortie& s : a_faire) {
    const Dimensions d = dimensions_sortie(droite_l, droite_h, s.largeur);
    const Dimensions ds = stockees(d);
    galerion::Result<std::vector<std::uint8_t>> octets =
        d == grande ? octets_grande : faire(reduire(image_grande, ds.largeur, ds.hauteur));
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
