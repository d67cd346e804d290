// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/contrat_cresizer.h"

#include <utility>

namespace galerion {
namespace {

constexpr std::string_view k_suffixe_marque = ":lecture";
constexpr std::string_view k_prefixe_avancement = "cresizer : avancement : ";

bool lire_largeur(std::string_view texte, int& largeur, bool& marque) {
  // The mark counts only when something precedes ":lecture". ":lecture" alone is kept whole and
  // then refused because it is not digits.
  marque = texte.size() > k_suffixe_marque.size() && texte.ends_with(k_suffixe_marque);
  if (marque) texte.remove_suffix(k_suffixe_marque.size());
  long v = 0;
  if (texte.empty()) return false;
  for (const char* p = texte.data(); p != texte.data() + texte.size(); ++p) {
    // Only digits are accepted: no sign, no blanks. The bound is checked after each digit, so v
    // cannot overflow.
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > k_largeur_max_cresizer) return false;
  }
  // Zero is refused. For example, "640:lecture" gives 640 with the mark set.
  if (v < 1) return false;
  largeur = static_cast<int>(v);
  return true;
}

std::string texte_fond(CouleurFond c) {
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string t;
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    // High nibble first, upper case: {255, 128, 0} gives "FF8000".
    t.push_back(k_hex[v >> 4]);
    t.push_back(k_hex[v & 15]);
  }
  return t;
}

}  // namespace

std::vector<std::string> arguments_cresizer(const TacheImage& t) {
  std::vector<std::string> a;
  if (t.fond) a.insert(a.end(), {"--fond", texte_fond(*t.fond)});
  if (!t.video.empty()) a.insert(a.end(), {"--video", t.video});
  // With no outputs only the source follows the options, which is the video-only form.
  if (t.sorties.empty()) a.push_back(t.source);
  for (std::size_t i = 0; i < t.sorties.size(); ++i) {
    a.push_back(std::to_string(t.sorties[i].largeur) +
                (t.sorties[i].marque_lecture ? std::string(k_suffixe_marque) : ""));
    // The source sits between the first width and the first destination. Two outputs give "800 SRC
    // D1 200:lecture D2" after any options.
    if (i == 0) a.push_back(t.source);
    a.push_back(t.sorties[i].destination);
  }
  return a;
}

Result<TacheImage> lire_arguments_cresizer(const std::vector<std::string_view>& entree) {
  std::vector<std::string_view> arguments = entree;
  TacheImage tache;
  // The options are recognised only in the order --fond, then --video.
  if (arguments.size() >= 2 && arguments[0] == "--fond") {
    tache.fond = lire_couleur_fond(arguments[1]);
    if (!tache.fond) {
      return echec("cresizer : couleur de fond invalide « " + std::string(arguments[1]) +
                   " » : six chiffres hexadécimaux RRGGBB sont attendus");
    }
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  if (arguments.size() >= 2 && arguments[0] == "--video") {
    tache.video = arguments[1];
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  // Video-only means --video was taken and exactly one argument is left, the source.
  const bool video_seule = !tache.video.empty() && arguments.size() == 1;
  // A leading "--video" that was not taken as an option empties the list, so the usage message is
  // returned instead of reading it as a width.
  if (tache.video.empty() && arguments.size() >= 1 && arguments[0] == "--video") arguments.clear();
  // Otherwise an odd count of at least 3 is needed: width, source, destination, then
  // width-and-destination pairs.
  if (!video_seule && (arguments.size() < 3 || arguments.size() % 2 != 1)) {
    return echec(
        "Utilisation : cresizer [--fond RRGGBB] [--video DESTINATION] LARGEUR[:lecture] SOURCE "
        "DESTINATION [LARGEUR[:lecture] DESTINATION]...\n"
        "              cresizer --video DESTINATION SOURCE");
  }
  tache.source = video_seule ? arguments[0] : arguments[1];
  // Widths and destinations: arguments 0 and 2, then 3 and 4, and so on.
  for (std::size_t i = 0; !video_seule && i < arguments.size(); i = (i == 0 ? 3 : i + 2)) {
    SortieImage s;
    if (!lire_largeur(arguments[i], s.largeur, s.marque_lecture)) {
      return echec("cresizer : largeur invalide « " + std::string(arguments[i]) +
                   " » : un nombre entier de 1 à " + std::to_string(k_largeur_max_cresizer) +
                   " est attendu");
    }
    // For "800 SRC D1 200 D2", widths are read at 0 and 3 and destinations at 2 and 4.
    s.destination = arguments[i == 0 ? 2 : i + 1];
    tache.sorties.push_back(std::move(s));
  }
  return tache;
}

std::optional<CouleurFond> lire_couleur_fond(std::string_view t) {
  if (t.size() != 6) return std::nullopt;
  std::uint8_t v[3] = {};
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = t[i];
    int n = 0;
    if (c >= '0' && c <= '9') {
      n = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      n = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      n = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    // Each pair of digits builds one byte in either letter case: "ff8000" gives 255, 128, 0.
    v[i / 2] = static_cast<std::uint8_t>(v[i / 2] * 16 + n);
  }
  return CouleurFond{v[0], v[1], v[2]};
}

std::string ligne_avancement(int pourcent) {
  // For example, 42 gives "cresizer : avancement : 42".
  return std::string(k_prefixe_avancement) + std::to_string(pourcent);
}

std::optional<int> lire_ligne_avancement(std::string_view ligne) {
  if (ligne.substr(0, k_prefixe_avancement.size()) != k_prefixe_avancement) return std::nullopt;
  ligne.remove_prefix(k_prefixe_avancement.size());
  // From 1 to 3 digits after the exact prefix: "007" is read as 7, while "0100" is refused for its
  // length.
  if (ligne.empty() || ligne.size() > 3) return std::nullopt;
  int p = 0;
  for (char c : ligne) {
    if (c < '0' || c > '9') return std::nullopt;
    p = p * 10 + (c - '0');
  }
  // Values above 100 are refused, so "100" is the highest accepted.
  if (p > 100) return std::nullopt;
  return p;
}

}  // namespace galerion
