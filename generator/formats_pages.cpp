// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/formats_pages.h"

namespace galerion {

bool format_adaptatif(const AlbumSettings& r) { return r.adaptatif; }

// The classic formats are off only when the adaptive format is on and marked alone. adaptatif_seul
// without adaptatif changes nothing.
bool formats_classiques(const AlbumSettings& r) { return !(r.adaptatif && r.adaptatif_seul); }

bool format_cadres(const AlbumSettings& r) {
  // Both classic predicates also require formats_classiques, so Option1 is ignored for an
  // adaptive-only run.
  return formats_classiques(r) && (r.Option1 == k_format_cadres || r.Option1 == k_format_les_deux);
}

bool format_sans_cadre(const AlbumSettings& r) {
  return formats_classiques(r) &&
         (r.Option1 == k_format_sans_cadre || r.Option1 == k_format_les_deux);
}

std::string page_a_ouvrir(const AlbumSettings& r) {
  if (format_adaptatif(r)) return "album.html";
  return format_cadres(r) ? "index.html" : "page00.html";
}

// Every name is parsed before r is touched, so an unknown name leaves r unchanged. An empty list
// or a trailing comma yields an empty name, which fails. "adaptatif" alone keeps the old Option1
// but sets adaptatif_seul.
bool choisir_formats(std::string_view liste, AlbumSettings& r) {
  bool cadres = false;
  bool sans_cadre = false;
  bool adaptatif = false;
  while (true) {
    const std::size_t virgule = liste.find(',');
    const std::string_view nom = liste.substr(0, virgule);
    if (nom == "cadres") {
      cadres = true;
    } else if (nom == "sans-cadre") {
      sans_cadre = true;
    } else if (nom == "les-deux") {
      cadres = sans_cadre = true;
    } else if (nom == "adaptatif") {
      adaptatif = true;
    } else {
      return false;
    }
    if (virgule == std::string_view::npos) break;
    liste.remove_prefix(virgule + 1);
  }
  r.adaptatif = adaptatif;
  r.adaptatif_seul = adaptatif && !cadres && !sans_cadre;
  if (cadres || sans_cadre) {
    r.Option1 = cadres && sans_cadre ? k_format_les_deux
                : cadres             ? k_format_cadres
                                     : k_format_sans_cadre;
  }
  return true;
}

}  // namespace galerion
