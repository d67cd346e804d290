// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption source of every real file of the shared corpus, as the reader extracts it,
// against what exiftool reported for it (donnees/corpus_legendes.tsv, made once by
// donnees/faire_attendus_corpus.py). Values that both sides leave empty or that are a camera's
// fixed text on both sides count as equal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "exif/EXIF_Read.h"
#include "legendes/choix_legendes.h"
#include "legendes/sources_legendes.h"

namespace {

namespace fs = std::filesystem;
const fs::path k_corpus = fs::path(GALERION_EXIF_CORPUS) / "jpeg";
const fs::path k_attendus = fs::path(GALERION_LEGENDES_DONNEES) / "corpus_legendes.tsv";

std::string desechapper(const std::string& t) {
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\\' || i + 1 == t.size()) {
      out += t[i];
      continue;
    }
    const char c = t[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

using Attendus = std::map<std::pair<std::string, std::string>, std::string>;

Attendus lire_attendus() {
  Attendus a;
  std::ifstream f(k_attendus);
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (ligne.empty() || ligne[0] == '#') continue;
    const auto t1 = ligne.find('\t'), t2 = ligne.find('\t', t1 + 1);
    a[{ligne.substr(0, t1), ligne.substr(t1 + 1, t2 - t1 - 1)}] = desechapper(ligne.substr(t2 + 1));
  }
  return a;
}

// Where the rule for captions differs on purpose from exiftool's display of the tag.
const std::set<std::pair<std::string, std::string>> k_ecarts_voulus = {
    // UserComment without a character-code header: exiftool shows the bytes anyway, with a
    // warning; the reader counts an unknown code as no comment.
    {"libexif-testsuite__tests__wrong-format.jpg", "exif_usercomment"},
    // A packet that repeats properties (xmpMM:InstanceID, photoshop:ColorMode…) is not valid
    // RDF: the XMP library refuses it whole, where exiftool reads on ("x-default" as both
    // title and description, a writer's fault).
    {"exiv2-testdata__test__data__ReaganLargeJpg.jpg", "xmp_titre"},
    {"exiv2-testdata__test__data__ReaganLargeJpg.jpg", "xmp_description"},
};

TEST(CorpusLegendes, ChaqueSourceCommeExiftool) {
  if (!fs::is_directory(k_corpus)) GTEST_SKIP() << "corpus absent: " << k_corpus;
  const Attendus attendus = lire_attendus();
  ASSERT_GT(attendus.size(), 200u);
  std::set<std::string> fichiers;
  for (const auto& e : fs::directory_iterator(k_corpus)) fichiers.insert(e.path().filename());
  int valeurs_comparees = 0;
  for (const std::string& nom : fichiers) {
    const auto entete = galerion::LoadFileBytes((k_corpus / nom).string());
    ASSERT_TRUE(entete) << nom;
    const galerion::SourcesLegendes s = galerion::sources_depuis_octets(
        entete->bytes, std::nullopt, galerion::depot_xmp_exempi(), true);
    const galerion::LegendesXmp xmp = s.xmp_photo.value_or(galerion::LegendesXmp{});
    const std::pair<const char*, const std::string*> champs[] = {
        {"xmp_titre", &xmp.titre},
        {"xmp_description", &xmp.description},
        {"iptc_objectname", &s.iptc.ObjectName},
        {"iptc_headline", &s.iptc.Headline},
        {"iptc_caption", &s.iptc.CaptionAbstract},
        {"exif_imagedescription", &s.description_exif},
        {"exif_usercomment", &s.commentaire_exif},
    };
    for (const auto& [champ, lu] : champs) {
      if (k_ecarts_voulus.count({nom, champ}) != 0) continue;
      const auto it = attendus.find({nom, champ});
      const std::string attendu = it == attendus.end() ? std::string() : it->second;
      const bool exif = std::string(champ).rfind("exif_", 0) == 0;
      auto vide = [&](const std::string& t) {
        return exif ? galerion::texte_d_appareil(t) : galerion::texte_vide(t);
      };
      if (vide(attendu) && vide(*lu)) continue;
      ++valeurs_comparees;
      EXPECT_EQ(*lu, attendu) << nom << " " << champ;
    }
  }
  // The corpus holds captions of every kind; a reader that found none would pass above.
  EXPECT_GT(valeurs_comparees, 80);
}

}  // namespace
