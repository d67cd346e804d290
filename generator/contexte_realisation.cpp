// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/contexte_realisation.h"

#include <algorithm>

#include "commun/texte.h"
#include "generator/noms_photos.h"

namespace galerion {

// Names in noms, when present, override the computed ones. at() throws when i is past the list.
std::string RunContext::nom_affiche_de(std::size_t i) const {
  if (!noms.empty()) return noms.at(i);
  return nom_affiche(photos.at(i), reglages.Check3, reglages.Check4);
}

std::string RunContext::nom_page_de(std::size_t i) const { return nom_page(nom_affiche_de(i)); }

std::string RunContext::nom_montre_de(std::size_t i) const {
  std::string nom = nom_affiche_de(i);
  // The extension is cut from the last dot. With no dot, rfind gives npos, min turns it into
  // size(), and nothing is erased.
  if (est_video(i)) nom.erase(std::min(nom.rfind('.'), nom.size()));
  return nom;
}

std::string RunContext::video_de(std::size_t i) const {
  return std::string(k_dossier_videos) + "/" + nom_video(nom_affiche_de(i));
}

// Items past the end of gardes are kept. For example, {true, false} on three photos keeps items 0
// and 2.
void RunContext::garder(const std::vector<bool>& gardes) {
  std::vector<std::string> p, n;
  std::vector<bool> v;
  for (std::size_t i = 0; i < photos.size(); ++i) {
    if (i < gardes.size() && !gardes[i]) continue;
    p.push_back(photos[i]);
    if (!noms.empty()) n.push_back(noms.at(i));
    if (!videos.empty()) v.push_back(est_video(i));
  }
  photos = std::move(p);
  noms = std::move(n);
  videos = std::move(v);
}

std::string titre_html(std::string_view titre_album) {
  const std::string titre = sans_blancs(titre_album);
  return titre.empty() ? "Album photo" : echapper_html(titre);
}

std::string titre_page(std::string_view partie_html, std::string_view titre_album) {
  return std::string(partie_html) + " – " + titre_html(titre_album);
}

// Only non-negative numbers are padded: 7 gives "07", 123 stays "123", and -5 stays "-5".
std::string deux_chiffres(long n) {
  std::string s = std::to_string(n);
  if (n >= 0 && s.size() < 2) s.insert(0, "0");
  return s;
}

}  // namespace galerion
