// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/lanczos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace cresizer {
namespace {

constexpr double k_rayon = 3.0;
constexpr int k_un = 1 << k_bits_poids;

std::int16_t borne(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp(v, 0, k_lumiere_max));
}

// The two hot loops, also built for AVX2 and chosen at start by the processor. Between the
// passes the light keeps its 14 bits in 16: the overshoot at edges (a third at most) fits.
__attribute__((target_clones("avx2", "default"))) void passe_verticale(
    const std::int16_t* const* lignes, const std::int16_t* w, int taille, std::size_t n,
    std::int32_t* a, std::int16_t* l) {
  std::fill(a, a + n, 0);
  for (int k = 0; k < taille; ++k) {
    const std::int32_t wk = w[k];
    if (wk == 0) continue;
    const std::int16_t* s = lignes[k];
    for (std::size_t i = 0; i < n; ++i) a[i] += wk * s[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    l[i] = static_cast<std::int16_t>((a[i] + (1 << (k_bits_poids - 1))) >> k_bits_poids);
  }
}

__attribute__((target_clones("avx2", "default"))) void passe_horizontale(const Noyau& nx,
                                                                         const std::int16_t* s,
                                                                         std::int16_t* d,
                                                                         int largeur) {
  const std::size_t taille = static_cast<std::size_t>(nx.taille);
  for (int x = 0; x < largeur; ++x) {
    const std::size_t xx = static_cast<std::size_t>(x);
    const std::int16_t* w = nx.poids.data() + xx * taille;
    const std::int16_t* p = s + nx.premier[xx];
    std::int32_t acc = 0;
    for (std::size_t k = 0; k < taille; ++k) acc += std::int32_t{w[k]} * p[k];
    d[xx] = borne((acc + (1 << (k_bits_poids - 1))) >> k_bits_poids);
  }
}

// Identity along an axis: no need to filter (and no rounding either).
bool est_identite(int taille_source, int taille_sortie, double echelle) {
  return taille_source == taille_sortie && std::fabs(echelle - 1.0) < 1e-12;
}

// Lanczos-3 at x0, x0 + pas, x0 + 2 pas...: the sines are advanced by rotation, four
// trigonometric calls per output sample instead of two per tap.
void lanczos3_serie(double x0, double pas, int n, double* sortie) {
  const double a = std::numbers::pi * x0;
  const double da = std::numbers::pi * pas;
  double s1 = std::sin(a), c1 = std::cos(a);
  double s3 = std::sin(a / k_rayon), c3 = std::cos(a / k_rayon);
  const double ds1 = std::sin(da), dc1 = std::cos(da);
  const double ds3 = std::sin(da / k_rayon), dc3 = std::cos(da / k_rayon);
  for (int j = 0; j < n; ++j) {
    const double x = x0 + j * pas;
    if (std::fabs(x) < 1e-9) {
      sortie[j] = 1.0;
    } else if (std::fabs(x) >= k_rayon) {
      sortie[j] = 0.0;
    } else {
      const double px = std::numbers::pi * x;
      sortie[j] = k_rayon * s1 * s3 / (px * px);
    }
    const double t1 = s1 * dc1 + c1 * ds1;
    c1 = c1 * dc1 - s1 * ds1;
    s1 = t1;
    const double t3 = s3 * dc3 + c3 * ds3;
    c3 = c3 * dc3 - s3 * ds3;
    s3 = t3;
  }
}

}  // namespace

Noyau noyau_lanczos3(int taille_source, int taille_sortie, double echelle) {
  // When enlarging (only chroma planes ever are) the window keeps its natural width.
  const double etirement = std::max(echelle, 1.0);
  const double support = k_rayon * etirement;
  Noyau n;
  n.taille = std::min(static_cast<int>(std::ceil(support)) * 2 + 1, taille_source);
  // A whole number of vector lanes: the extra taps weigh nothing, and the horizontal sums
  // then run without a scalar tail.
  if ((n.taille + 7) / 8 * 8 <= taille_source) n.taille = (n.taille + 7) / 8 * 8;
  n.premier.resize(static_cast<std::size_t>(taille_sortie));
  n.poids.assign(static_cast<std::size_t>(taille_sortie) * static_cast<std::size_t>(n.taille), 0);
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
    const int compte = fin - debut;
    lanczos3_serie((debut + 0.5 - centre) / etirement, 1.0 / etirement, compte, w.data());
    double somme = 0;
    for (int j = 0; j < compte; ++j) somme += w[static_cast<std::size_t>(j)];
    if (std::fabs(somme) < 1e-12) {  // cannot happen with a window around the centre
      std::fill(w.begin(), w.begin() + compte, 0.0);
      w[0] = somme = 1;
    }
    // Slide the window left at the right edge so that every output reads exactly `taille`
    // samples inside the source: the inner loops then have a fixed length.
    const int premier = std::min(debut, taille_source - n.taille);
    n.premier[static_cast<std::size_t>(i)] = premier;
    std::int16_t* dest =
        n.poids.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n.taille);
    // Rounded to 1/16384, the remainder put on the largest weight so that a flat area
    // stays exactly flat.
    int total = 0;
    int plus_grand = debut - premier;
    for (int j = 0; j < compte; ++j) {
      const int q = static_cast<int>(std::lround(w[static_cast<std::size_t>(j)] / somme * k_un));
      dest[j + debut - premier] = static_cast<std::int16_t>(q);
      total += q;
      if (q > dest[plus_grand]) plus_grand = j + debut - premier;
    }
    dest[plus_grand] = static_cast<std::int16_t>(dest[plus_grand] + (k_un - total));
  }
  return n;
}

void redimensionner(const SourceLumiere& source, ImageLineaire& sortie, double echelle_x,
                    double echelle_y) {
  const int largeur_src = source.largeur();
  const bool id_x = est_identite(largeur_src, sortie.largeur, echelle_x);
  const bool id_y = est_identite(source.hauteur(), sortie.hauteur, echelle_y);
  const Noyau ny =
      id_y ? Noyau{1, {}, {}} : noyau_lanczos3(source.hauteur(), sortie.hauteur, echelle_y);
  const Noyau nx = id_x ? Noyau{} : noyau_lanczos3(largeur_src, sortie.largeur, echelle_x);
  const std::size_t pas_src = static_cast<std::size_t>(largeur_src) * source.canaux();
  // The source rows that the current output row reads, in a ring: the windows of the output
  // rows only ever move down, so each source row is made once.
  const std::size_t anneau = static_cast<std::size_t>(ny.taille);
  std::vector<std::int16_t> rangees(anneau * pas_src);
  std::vector<const std::int16_t*> fenetre(anneau);
  int prochaine = 0;  // the first source row not yet made
  std::vector<std::int32_t> somme(id_y ? 0 : pas_src);
  std::vector<std::int16_t> ligne(id_y ? 0 : pas_src);

  // Vertical pass first, one output row at a time: it runs over contiguous rows (every
  // channel of a row at once), and the costlier horizontal pass then has only the output
  // rows to do.
  for (int y = 0; y < sortie.hauteur; ++y) {
    const int premier = id_y ? y : ny.premier[static_cast<std::size_t>(y)];
    for (; prochaine < premier + ny.taille; ++prochaine) {
      source.remplir(prochaine,
                     rangees.data() + static_cast<std::size_t>(prochaine) % anneau * pas_src);
    }
    for (std::size_t k = 0; k < anneau; ++k) {
      fenetre[k] = rangees.data() + (static_cast<std::size_t>(premier) + k) % anneau * pas_src;
    }
    const std::int16_t* l = fenetre[0];
    if (!id_y) {
      passe_verticale(fenetre.data(), ny.poids.data() + static_cast<std::size_t>(y) * anneau,
                      ny.taille, pas_src, somme.data(), ligne.data());
      l = ligne.data();
    }
    for (int c = 0; c < sortie.canaux; ++c) {
      const std::int16_t* s = l + static_cast<std::size_t>(c) * largeur_src;
      std::int16_t* d = sortie.ligne(y, c);
      if (id_x) {
        for (int x = 0; x < sortie.largeur; ++x) d[x] = borne(s[x]);
      } else {
        passe_horizontale(nx, s, d, sortie.largeur);
      }
    }
  }
}

void redimensionner(const ImageLineaire& source, ImageLineaire& sortie, double echelle_x,
                    double echelle_y) {
  if (est_identite(source.largeur, sortie.largeur, echelle_x) &&
      est_identite(source.hauteur, sortie.hauteur, echelle_y)) {
    sortie.echantillons = source.echantillons;
    return;
  }
  redimensionner(SourceImage(source), sortie, echelle_x, echelle_y);
}

}  // namespace cresizer
