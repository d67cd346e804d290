// SPDX-License-Identifier: GPL-3.0-or-later
// A video is named on its pages by its own name ("CLIP") or its title, never by the name of
// its JPEG poster ("CLIP.JPG"), which only appears in addresses.
#include <gtest/gtest.h>

#include <functional>

#include "generator/cadres_choix.h"
#include "generator/pages_adaptatives.h"
#include "generator/pages_miniatures.h"
#include "generator/pages_photos.h"
#include "generator/site_adaptatif.h"

namespace galerion {
namespace {

// What a visitor reads or hears of a page: the text outside the tags (the <title> included)
// and the alt, aria-label and title attributes.
std::string texte_montre(const std::string& page) {
  std::string montre;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] != '<') {
      montre += page[i];
      continue;
    }
    const std::size_t fin = page.find('>', i);
    const std::string balise = page.substr(i, fin - i);
    for (const char* attribut : {" alt=\"", " aria-label=\"", " title=\""}) {
      const std::size_t debut = balise.find(attribut);
      if (debut == std::string::npos) continue;
      const std::size_t valeur = debut + std::string(attribut).size();
      montre += " " + balise.substr(valeur, balise.find('"', valeur) - valeur) + " ";
    }
    if (fin == std::string::npos) break;
    i = fin;
  }
  return montre;
}

// A photo and a video, as the run sees them.
RunContext contexte() {
  RunContext c;
  c.rep_web = "/site/";
  c.rep_jpeg = "/site/jpeg/";
  c.titre = "Vacances";
  c.photos = {"aube.jpg", "clip.mp4"};
  c.videos = {false, true};
  return c;
}

std::vector<VuePhoto> vues(const RunContext& c) {
  return {{textes_photo(c, 0, {}), PictureSize{1600, 1067}},
          {textes_photo(c, 1, {}), PictureSize{640, 360}}};
}

TEST(NomsDesVideos, AucunePageNeMontreLeNomDeLAffiche) {
  struct Cas {
    const char* nom;
    std::function<std::string(const RunContext&)> page;
    std::string montre;  // a piece of what the page shows of the video
  } cas[] = {
      {"page de la vidéo",
       [](const RunContext& c) { return page_photo(c, 1, textes_photo(c, 1, {})).texte; },
       "CLIP – Vacances"},
      {"page de miniatures", [](const RunContext& c) { return pages_miniatures(c).at(0).texte; },
       "CLIP"},
      {"cadre de choix", [](const RunContext& c) { return n_framec(c).at(0).texte; }, ""},
      {"album adaptatif",
       [](const RunContext& c) { return page_album_adaptatif(c, vues(c)).texte; }, " CLIP "},
      {"vue adaptative de la vidéo",
       [](const RunContext& c) { return page_vue_adaptative(c, 1, vues(c)).texte; },
       "CLIP – Vacances"},
      {"vue adaptative de la photo voisine",
       [](const RunContext& c) { return page_vue_adaptative(c, 0, vues(c)).texte; },
       "Photo suivante : CLIP "},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const std::string page = k.page(contexte());
    const std::string montre = texte_montre(page);
    EXPECT_EQ(montre.find("CLIP.JPG"), std::string::npos) << montre;
    EXPECT_NE(montre.find(k.montre), std::string::npos) << montre;
  }
}

TEST(NomsDesVideos, LeDiaporamaAdaptatifLesTitreParLeurNom) {
  const RunContext c = contexte();
  const std::string liste = liste_diaporama_adaptatif(c, vues(c));
  // "nom" is the poster's address, "titre" what is shown.
  EXPECT_NE(liste.find("{\"nom\": \"CLIP.JPG\", \"titre\": \"CLIP\", "), std::string::npos)
      << liste;
  EXPECT_NE(liste.find("{\"nom\": \"AUBE.JPG\", \"titre\": \"AUBE.JPG\", "), std::string::npos)
      << liste;
}

// The name shown follows the letter-case options and a renaming as the published name does;
// a title read from the video comes first.
TEST(NomsDesVideos, NomMontreSelonLesOptions) {
  struct Cas {
    const char* fichier;
    bool video, base_majuscule, extension_majuscule;
    std::vector<std::string> noms;  // published names when renamed
    ProprietesPhoto lu;
    const char* titre;
  } cas[] = {
      {"clip.mp4", true, true, true, {}, {}, "CLIP"},
      {"Clip.MOV", true, false, false, {}, {}, "clip"},
      {"Été.m4v", true, false, true, {}, {}, "été"},
      {"vue.1.mov", true, true, true, {}, {}, "VUE.1"},
      {"a.mov", true, true, true, {"A_2.JPG"}, {}, "A_2"},
      {"clip.mp4", true, true, true, {}, {"Vagues", "", ""}, "Vagues"},
      {"aube.jpg", false, true, true, {}, {}, "AUBE.JPG"},
      {"aube.jpg", false, false, false, {}, {}, "aube.jpg"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.fichier);
    RunContext c;
    c.photos = {k.fichier};
    c.videos = {k.video};
    c.noms = k.noms;
    c.reglages.Check3 = k.base_majuscule;
    c.reglages.Check4 = k.extension_majuscule;
    EXPECT_EQ(textes_photo(c, 0, k.lu).titre, k.titre);
  }
}

}  // namespace
}  // namespace galerion
