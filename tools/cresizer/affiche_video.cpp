// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/affiche_video.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "tools/cresizer/conversion_hdr.h"
#include "tools/cresizer/programme_externe.h"
#include "tools/cresizer/source_image.h"

namespace cresizer {
namespace {

// Below this mean (of 255) a frame reads as black; below this spread, as one flat colour.
constexpr double k_moyenne_min = 24;
constexpr double k_ecart_min = 8;

std::string instant(double secondes) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", secondes);
  return t;
}

}  // namespace

std::vector<double> instants_affiche(double duree) {
  std::vector<double> instants;
  for (double t : {1.0, 0.5, 2.0}) {
    if (duree <= 0 || t < duree) instants.push_back(t);
  }
  instants.push_back(0);
  return instants;
}

Luminosite mesurer_luminosite(const Plan& image) {
  // Every pixel of a sparse grid: a few thousand samples say black or not as well as all.
  const int pas_x = std::max(1, image.largeur / 64);
  const int pas_y = std::max(1, image.hauteur / 64);
  double somme = 0, somme2 = 0;
  std::size_t n = 0;
  for (int y = pas_y / 2; y < image.hauteur; y += pas_y) {
    const std::uint8_t* ligne = image.ligne(y);
    for (int x = pas_x / 2; x < image.largeur; x += pas_x) {
      const std::uint8_t* p = ligne + static_cast<std::size_t>(x) * image.canaux;
      const double y709 = image.canaux >= 3 ? 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]
                                            : static_cast<double>(p[0]);
      somme += y709;
      somme2 += y709 * y709;
      ++n;
    }
  }
  Luminosite l;
  if (n == 0) return l;
  l.moyenne = somme / static_cast<double>(n);
  l.ecart = std::sqrt(std::max(0.0, somme2 / static_cast<double>(n) - l.moyenne * l.moyenne));
  return l;
}

bool image_vide(const Luminosite& l) { return l.moyenne < k_moyenne_min || l.ecart < k_ecart_min; }

std::optional<Plan> lire_ppm(std::span<const std::uint8_t> o) {
  std::size_t i = 0;
  auto blancs = [&] {
    for (;;) {
      while (i < o.size() && (o[i] == ' ' || o[i] == '\n' || o[i] == '\r' || o[i] == '\t')) ++i;
      if (i < o.size() && o[i] == '#') {
        while (i < o.size() && o[i] != '\n') ++i;
        continue;
      }
      return;
    }
  };
  auto nombre = [&](std::uint64_t& v) {
    blancs();
    const std::size_t debut = i;
    v = 0;
    while (i < o.size() && o[i] >= '0' && o[i] <= '9' && i - debut < 9) v = v * 10 + (o[i++] - '0');
    return i > debut;
  };
  if (o.size() < 2 || o[0] != 'P' || o[1] != '6') return std::nullopt;
  i = 2;
  std::uint64_t l = 0, h = 0, max = 0;
  if (!nombre(l) || !nombre(h) || !nombre(max) || max != 255 || l == 0 || h == 0) {
    return std::nullopt;
  }
  if (l * h > k_pixels_max || i >= o.size()) return std::nullopt;
  ++i;  // the one blank after the header
  const std::uint64_t taille = l * h * 3;
  if (o.size() - i < taille) return std::nullopt;
  Plan p(static_cast<int>(l), static_cast<int>(h), 3);
  std::copy(o.begin() + static_cast<std::ptrdiff_t>(i),
            o.begin() + static_cast<std::ptrdiff_t>(i + taille), p.octets.begin());
  return p;
}

std::vector<std::string> arguments_affiche(const std::string& chemin, const InfosVideo& infos,
                                           double t) {
  // Seeking before the input decodes from the key frame before t up to t. The frame
  // comes upright (ffmpeg applies the display matrix when it decodes).
  std::vector<std::string> a{
      "-v", "error", "-nostdin", "-ss", instant(t), "-f", "mov", "-i", nom_pour_ffmpeg(chemin)};
  a.insert(a.end(), {"-map", "0:" + std::to_string(infos.index_video), "-frames:v", "1"});
  // HDR goes through the web version's tone mapping, so that poster and video match; in
  // RGB, and before the scale, which may give an odd width that 4:2:0 samples cannot have.
  // Pixels that are not square are made so, for the resampler's square ones.
  std::string filtre = infos.hdr() ? filtre_vers_sdr(infos, SortieSdr::rgb) : "";
  if (infos.sar_num != infos.sar_den) {
    filtre += (filtre.empty() ? "scale=" : ",scale=") + std::to_string(infos.largeur_affichee()) +
              ":" + std::to_string(infos.hauteur_affichee());
  }
  if (!filtre.empty()) a.insert(a.end(), {"-vf", filtre + ",setsar=1"});
  a.insert(a.end(), {"-f", "image2pipe", "-c:v", "ppm", "-pix_fmt", "rgb24", "pipe:1"});
  return a;
}

galerion::Result<Plan> extraire_affiche(const std::string& chemin, const InfosVideo& infos) {
  const std::string programme = programme_video("ffmpeg", "GALERION_FFMPEG");
  std::optional<Plan> meilleure;
  double meilleure_moyenne = -1;
  for (double t : instants_affiche(infos.duree)) {
    Lancement l;
    l.arguments = arguments_affiche(chemin, infos, t);
    l.arguments.insert(l.arguments.begin(), programme);
    l.sortie_max = 64 + 3 * k_pixels_max;
    auto fin = executer_programme(l);
    if (!fin) return galerion::echec(fin.error());
    if (fin->introuvable) return galerion::echec(message_introuvable(chemin, "ffmpeg"));
    if (fin->code != 0 || fin->sortie_coupee) continue;
    auto image = lire_ppm(fin->sortie);
    if (!image) continue;
    const Luminosite lum = mesurer_luminosite(*image);
    if (!image_vide(lum)) return std::move(*image);
    if (lum.moyenne > meilleure_moyenne) {
      meilleure_moyenne = lum.moyenne;
      meilleure = std::move(image);
    }
  }
  if (meilleure) return std::move(*meilleure);
  return galerion::echec("impossible de lire la vidéo « " + chemin +
                         " » : aucune image n'a pu être décodée");
}

}  // namespace cresizer
