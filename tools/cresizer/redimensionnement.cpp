// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/redimensionnement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "exif/empreinte_copie.h"
#include "exif/segments_jpeg.h"
#include "tools/cresizer/affiche_video.h"
#include "tools/cresizer/encodage_jpeg.h"
#include "tools/cresizer/lanczos.h"
#include "tools/cresizer/lumiere_lineaire.h"
#include "tools/cresizer/marque_lecture.h"
#include "tools/cresizer/orientation_pixels.h"
#include "tools/cresizer/profil_couleur.h"
#include "tools/cresizer/sonde_video.h"
#include "tools/cresizer/source_image.h"
#include "tools/cresizer/version_web.h"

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

void avancement_sur_stderr(int pourcent) {
  std::fprintf(stderr, "%s\n", galerion::ligne_avancement(pourcent).c_str());
  std::fflush(stderr);
}

namespace {

// Whether an output may be written at `destination`; a French line in `lignes` if not.
bool destination_permise(const std::string& destination, const EtatFichier& etat,
                         std::vector<std::string>& lignes, Destination& nature) {
  int erreur = 0;
  nature = nature_destination(destination, erreur);
  if (meme_fichier(destination, etat)) {
    lignes.push_back(k_prefixe + "impossible d'écrire « " + destination +
                     " » : c'est le fichier source lui-même");
    return false;
  }
  if (nature == Destination::autre_chose) {
    // A device such as /dev/full must never be replaced by a picture.
    lignes.push_back(k_prefixe + "impossible d'écrire « " + destination + " » : " +
                     (erreur != 0 ? galerion::raison_systeme(erreur)
                                  : std::string("ce n'est pas un fichier ordinaire")));
    return false;
  }
  return true;
}

// The copies of a picture: `lumiere` is the picture as stored (of which `etendue_x` x
// `etendue_y` is its whole extent), `droite_l` x `droite_h` its size once turned upright by
// `orientation`, `grande_stockee` the size of the largest copy before it is turned. The
// largest copy is made from it, each smaller one from the largest. Returns the files written.
std::vector<std::string> ecrire_sorties(const SourceLumiere& lumiere, double etendue_x,
                                        double etendue_y, Dimensions grande_stockee, int droite_l,
                                        int droite_h, int orientation,
                                        const std::vector<galerion::SortieImage>& a_faire,
                                        const EtatFichier& etat, std::vector<std::string>& lignes) {
  std::vector<std::string> ecrites;
  const bool echange = orientation_echange_axes(orientation);
  auto stockees = [echange](Dimensions d) {
    return echange ? Dimensions{d.hauteur, d.largeur} : d;
  };
  const Dimensions grande = dimensions_sortie(droite_l, droite_h, a_faire.front().largeur);
  const ImageLineaire image_grande =
      reduire(lumiere, etendue_x, etendue_y, grande_stockee.largeur, grande_stockee.hauteur);
  auto faire = [&](const ImageLineaire& img, bool marque) {
    Plan plan = orienter(en_srgb(img), orientation);
    if (marque) dessiner_marque_lecture(plan);
    return encoder(plan);
  };
  // The largest size is encoded once for each kind of copy (with or without the mark).
  std::optional<galerion::Result<std::vector<std::uint8_t>>> grandes[2];

  for (const galerion::SortieImage& s : a_faire) {
    const Dimensions d = dimensions_sortie(droite_l, droite_h, s.largeur);
    const Dimensions ds = stockees(d);
    galerion::Result<std::vector<std::uint8_t>> octets = std::vector<std::uint8_t>{};
    if (d == grande) {
      auto& g = grandes[s.marque_lecture ? 1 : 0];
      if (!g) g = faire(image_grande, s.marque_lecture);
      octets = *g;
    } else {
      octets = faire(reduire(image_grande, ds.largeur, ds.hauteur), s.marque_lecture);
    }
    if (!octets) {
      lignes.push_back(k_prefixe + "impossible d'écrire « " + s.destination +
                       " » : " + octets.error());
      continue;
    }
    const auto fichier = galerion::avec_commentaire(*octets, commentaire_sortie(etat, s.largeur));
    if (const int erreur = galerion::remplacer_fichier(s.destination, fichier); erreur != 0) {
      lignes.push_back(k_prefixe + "impossible d'écrire « " + s.destination +
                       " » : " + galerion::raison_systeme(erreur));
    } else {
      ecrites.push_back(s.destination);
    }
  }
  return ecrites;
}

Dimensions dimensions_stockees(int droite_l, int droite_h, int orientation, int largeur) {
  const Dimensions d = dimensions_sortie(droite_l, droite_h, largeur);
  return orientation_echange_axes(orientation) ? Dimensions{d.hauteur, d.largeur} : d;
}

void produire_photo(FichierSource& original, const std::vector<galerion::SortieImage>& a_faire,
                    const Avertir& avertir, galerion::CouleurFond fond,
                    std::vector<std::string>& lignes) {
  if (auto lu = original.lire(); !lu) {
    lignes.push_back(k_prefixe + lu.error());
    return;
  }
  auto lue = lire_source(original, fond);
  if (!lue) {
    lignes.push_back(k_prefixe + lue.error());
    return;
  }
  const LecteurImage& source = **lue;
  const int orientation = source.orientation();
  const bool echange = orientation_echange_axes(orientation);
  const int droite_l = echange ? source.hauteur() : source.largeur();
  const int droite_h = echange ? source.largeur() : source.hauteur();

  // Every output is resized in the stored frame (the smaller picture is cheaper to turn)
  // and then turned upright.
  const Dimensions grande_stockee =
      dimensions_stockees(droite_l, droite_h, orientation, a_faire.front().largeur);
  const int echelle = source.echelle(grande_stockee.largeur, grande_stockee.hauteur);
  auto decodee = source.decoder(echelle);
  if (!decodee) {
    lignes.push_back(k_prefixe + decodee.error());
    return;
  }
  std::string avertissement;
  const auto lumiere =
      en_lumiere(std::move(decodee->pixels), source.profil(), source.cmjn_inverse(), avertissement);
  if (!avertissement.empty()) {
    avertir(k_prefixe + "attention : « " + original.chemin() + " » : " + avertissement);
  }
  ecrire_sorties(*lumiere, decodee->etendue_x, decodee->etendue_y, grande_stockee, droite_l,
                 droite_h, orientation, a_faire, original.etat(), lignes);
}

// A video: the poster first (quick, and a video whose frames cannot be decoded fails before
// a long encoding), then the web version. Probed once for both.
void produire_video(const FichierSource& original,
                    const std::vector<galerion::SortieImage>& a_faire, const std::string& video,
                    const std::function<void(int)>& avancement, std::vector<std::string>& lignes) {
  const auto infos = sonder_video(original.chemin());
  if (!infos) {
    lignes.push_back(k_prefixe + infos.error());
    return;
  }
  std::vector<std::string> copies;
  if (!a_faire.empty()) {
    auto affiche = extraire_affiche(original.chemin(), *infos);
    if (!affiche) {
      lignes.push_back(k_prefixe + affiche.error());
      return;
    }
    // ffmpeg gives the frame in sRGB and upright.
    const int l = affiche->largeur, h = affiche->hauteur;
    const SourceSrgb lumiere(std::move(affiche).value());
    copies = ecrire_sorties(lumiere, l, h, dimensions_sortie(l, h, a_faire.front().largeur), l, h,
                            1, a_faire, original.etat(), lignes);
  }
  if (!video.empty()) {
    if (auto ecrite =
            ecrire_version_web(original.chemin(), original.etat(), *infos, video, avancement);
        !ecrite) {
      lignes.push_back(k_prefixe + ecrite.error());
      // A video left out of the album keeps no copies of its poster.
      for (const std::string& c : copies) ::unlink(c.c_str());
    }
  }
}

}  // namespace

std::vector<std::string> produire(const std::string& chemin_source,
                                  const std::vector<galerion::SortieImage>& sorties,
                                  const Avertir& avertir, const std::string& video,
                                  const std::function<void(int)>& avancement,
                                  galerion::CouleurFond fond) {
  std::vector<std::string> lignes;
  auto ouverte = FichierSource::ouvrir(chemin_source);
  if (!ouverte) return {k_prefixe + ouverte.error()};
  FichierSource original = std::move(ouverte).value();
  const EtatFichier& etat = original.etat();

  // Only the state of the source and the heads of the outputs are needed to know what is
  // left to do: an unchanged album is checked without decoding anything.
  std::vector<galerion::SortieImage> a_faire;
  for (const galerion::SortieImage& s : sorties) {
    Destination nature = Destination::absente;
    if (!destination_permise(s.destination, etat, lignes, nature)) continue;
    // Only a regular file is read for its stamp: a link is replaced whatever it points at.
    if (nature != Destination::fichier || !sortie_a_jour(s.destination, etat, s.largeur)) {
      a_faire.push_back(s);
    }
  }
  std::string video_a_faire;
  if (!video.empty()) {
    Destination nature = Destination::absente;
    if (destination_permise(video, etat, lignes, nature) &&
        (nature != Destination::fichier || !video_a_jour(video, etat))) {
      video_a_faire = video;
    }
  }
  if (a_faire.empty() && video_a_faire.empty()) return lignes;
  std::stable_sort(a_faire.begin(), a_faire.end(),
                   [](const galerion::SortieImage& a, const galerion::SortieImage& b) {
                     return a.largeur > b.largeur;
                   });

  if (est_video(original.tete(64))) {
    produire_video(original, a_faire, video_a_faire, avancement, lignes);
  } else if (!video.empty()) {
    lignes.push_back(k_prefixe + "impossible de lire la vidéo « " + chemin_source +
                     " » : ce n'est pas un fichier vidéo MP4 ou MOV");
  } else {
    produire_photo(original, a_faire, avertir, fond, lignes);
  }
  return lignes;
}

}  // namespace cresizer
