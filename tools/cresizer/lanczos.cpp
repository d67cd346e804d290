#include "tools/cresizer/lanczos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace cresizer {
namespace {

constexpr double k_rayon = 3.0;

double lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= k_rayon) return 0.0;
  const double px = std::numbers::pi * x;
  return k_rayon * std::sin(px) * std::sin(px / k_rayon) / (px * px);
}

std::uint8_t vers_octet(float v) {
  if (v <= 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v + 0.5f);
}

// Identity along an axis: no need to filter (and no rounding either).
bool est_identite(int taille_source, int taille_sortie, double echelle) {
  return taille_source == taille_sortie && std::fabs(echelle - 1.0) < 1e-12;
}

}  // namespace

Noyau noyau_lanczos3(int taille_source, int taille_sortie, double echelle) {
  // When enlarging (only chroma planes ever are) the window keeps its natural width.
  const double etirement = std::max(echelle, 1.0);
  const double support = k_rayon * etirement;
  Noyau n;
  n.taille = std::min(static_cast<int>(std::ceil(support)) * 2 + 1, taille_source);
  n.premier.resize(static_cast<std::size_t>(taille_sortie));
  n.poids.assign(static_cast<std::size_t>(taille_sortie) * static_cast<std::size_t>(n.taille),
                 0.0f);
  std::vector<double> w(static_cast<std::size_t>(n.taille));
  for (int i = 0; i < taille_sortie; ++i) {
    const double centre = (i + 0.5) * echelle;
    int debut = std::max(static_cast<int>(std::floor(centre - support + 0.5)), 0);
    int fin = std::min(static_cast<int>(std::floor(centre + support + 0.5)), taille_source);
    fin = std::min(fin, debut + n.taille);
    if (fin <= debut) {  // the centre lies past the last sample: take the nearest one
      debut = std::clamp(static_cast<int>(centre), 0, taille_source - 1);
      fin = debut + 1;
    }
    double somme = 0;
    for (int j = debut; j < fin; ++j) {
      const double v = lanczos3((j + 0.5 - centre) / etirement);
      w[static_cast<std::size_t>(j - debut)] = v;
      somme += v;
    }
    if (std::fabs(somme) < 1e-12) {  // cannot happen with a window around the centre
      somme = 1;
    }
    // Slide the window left at the right edge so that every output reads exactly `taille`
    // samples inside the source: the inner loops then have a fixed length.
    const int premier = std::min(debut, taille_source - n.taille);
    n.premier[static_cast<std::size_t>(i)] = premier;
    float* dest = n.poids.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n.taille);
    for (int j = debut; j < fin; ++j) {
      dest[j - premier] = static_cast<float>(w[static_cast<std::size_t>(j - debut)] / somme);
    }
  }
  return n;
}

void redimensionner(const Plan& source, Plan& sortie, double echelle_x, double echelle_y) {
  const int c = source.canaux;
  const bool id_x = est_identite(source.largeur, sortie.largeur, echelle_x);
  const bool id_y = est_identite(source.hauteur, sortie.hauteur, echelle_y);
  if (id_x && id_y) {
    sortie.octets = source.octets;
    return;
  }
  const Noyau ny = noyau_lanczos3(source.hauteur, sortie.hauteur, echelle_y);
  const Noyau nx = noyau_lanczos3(source.largeur, sortie.largeur, echelle_x);
  const std::size_t largeur_src = source.pas();
  std::vector<float> ligne(largeur_src);

  // Vertical pass first, one output row at a time: it runs over contiguous rows (the
  // compiler vectorises it), and the costlier horizontal pass then has only the output
  // rows to do. Only one row of intermediate values is ever held.
  for (int y = 0; y < sortie.hauteur; ++y) {
    const std::size_t yy = static_cast<std::size_t>(y);
    if (id_y) {
      const std::uint8_t* s = source.ligne(y);
      for (std::size_t i = 0; i < largeur_src; ++i) ligne[i] = s[i];
    } else {
      std::fill(ligne.begin(), ligne.end(), 0.0f);
      const float* w = ny.poids.data() + yy * static_cast<std::size_t>(ny.taille);
      for (int k = 0; k < ny.taille; ++k) {
        const float wk = w[k];
        if (wk == 0.0f) continue;
        const std::uint8_t* s = source.ligne(ny.premier[yy] + k);
        float* l = ligne.data();
        for (std::size_t i = 0; i < largeur_src; ++i) l[i] += wk * static_cast<float>(s[i]);
      }
    }
    std::uint8_t* d = sortie.ligne(y);
    if (id_x) {
      for (std::size_t i = 0; i < largeur_src; ++i) d[i] = vers_octet(ligne[i]);
      continue;
    }
    const std::size_t taille = static_cast<std::size_t>(nx.taille);
    for (int x = 0; x < sortie.largeur; ++x) {
      const std::size_t xx = static_cast<std::size_t>(x);
      const float* w = nx.poids.data() + xx * taille;
      const float* l = ligne.data() + static_cast<std::size_t>(nx.premier[xx]) * c;
      if (c == 1) {
        float acc = 0;
        for (std::size_t k = 0; k < taille; ++k) acc += w[k] * l[k];
        d[xx] = vers_octet(acc);
      } else {
        for (int ch = 0; ch < c; ++ch) {
          float acc = 0;
          for (std::size_t k = 0; k < taille; ++k) acc += w[k] * l[k * c + ch];
          d[xx * c + ch] = vers_octet(acc);
        }
      }
    }
  }
}

}  // namespace cresizer
