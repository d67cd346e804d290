#include "generator/album_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace galerion {

double valeur_numerique(const std::string& texte) {
  std::size_t i = texte.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  std::size_t fin = i;
  if (fin < texte.size() && (texte[fin] == '+' || texte[fin] == '-')) ++fin;
  bool chiffres = false;
  while (fin < texte.size() && texte[fin] >= '0' && texte[fin] <= '9') ++fin, chiffres = true;
  if (fin < texte.size() && texte[fin] == '.') {
    ++fin;
    while (fin < texte.size() && texte[fin] >= '0' && texte[fin] <= '9') ++fin, chiffres = true;
  }
  if (!chiffres) return 0;
  return std::strtod(texte.substr(i, fin - i).c_str(), nullptr);
}

int normaliser_nb_miniatures(const std::string& text5) {
  const double v = std::round(valeur_numerique(text5));
  return static_cast<int>(std::clamp(v, 4.0, 32.0));
}

std::string normaliser_taille_titre(const std::string& taille) {
  const double v = std::round(valeur_numerique(taille));
  return " " + std::to_string(static_cast<int>(std::clamp(v, 1.0, 7.0)));
}

int pas_par_photo(int format_pages) { return format_pages == k_format_les_deux ? 3 : 2; }

}  // namespace galerion
