// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "generator/dernier_album.h"
#include "generator/fichier_ini.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

using test::DossierTemporaire;
using test::ecrire_fichier;
using test::lire_fichier;

TEST(ReglagesAlbum, AllerRetourDansDataIniAPresLesAdressesFtp) {
  DossierTemporaire t;
  // The true flag makes the settings file data.ini in this folder itself, as the writes to t /
  // "data.ini" show.
  const LieuReglages lieu = lieu_reglages(t.str(), true, "", "");
  // An existing [data] section with CRLF line ends, which the write must leave intact.
  ecrire_fichier(t / "data.ini", "[data]\r\nreper_ftp1=ftp://a/\r\n");
  // The accented title checks that text goes through the file unchanged.
  const ValeursReglages v = {{"Titre_album", "Été à l'île"}, {"Check7", "1"}, {"Text6", "2.5"}};
  ASSERT_TRUE(ecrire_reglages_album(lieu, v).ok());
  // [data] stays first and [album] is appended after it with CRLF ends. Keys come out as Check7,
  // Text6, Titre_album, not in the order given in v.
  EXPECT_EQ(lire_fichier(t / "data.ini"),
            "[data]\r\nreper_ftp1=ftp://a/\r\n[album]\r\nCheck7=1\r\nText6=2.5\r\n"
            "Titre_album=Été à l'île\r\n");
  // Reading back yields exactly the values written.
  EXPECT_EQ(lire_reglages_album(lieu), v);
  // The FTP keys stay where they are.
  EXPECT_EQ(lire_liens_ftp(lieu).reper_ftp1, "ftp://a/");
}

// A missing file and a file without [album] both give an empty set rather than an error.
TEST(ReglagesAlbum, FichierAbsentOuSansSectionDonneRien) {
  DossierTemporaire t;
  const LieuReglages lieu = lieu_reglages(t.str(), true, "", "");
  EXPECT_TRUE(lire_reglages_album(lieu).empty());
  ecrire_fichier(t / "data.ini", "[data]\r\nreper_ftp1=x\r\n");
  EXPECT_TRUE(lire_reglages_album(lieu).empty());
}

// lire_case accepts only "1" and "0". lire_entier returns nullopt for values out of bounds, values
// with trailing characters, and negatives.
TEST(ReglagesAlbum, CasesEtEntiersQuiNeConviennentPasSontIgnores) {
  const ValeursReglages v = {{"a", "1"}, {"b", "0"},  {"c", "oui"}, {"d", ""},
                             {"n", "2"}, {"m", "12"}, {"x", "2x"},  {"neg", "-1"}};
  EXPECT_EQ(lire_case(v, "a"), true);
  EXPECT_EQ(lire_case(v, "b"), false);
  EXPECT_EQ(lire_case(v, "c"), std::nullopt);
  EXPECT_EQ(lire_case(v, "d"), std::nullopt);
  EXPECT_EQ(lire_case(v, "absente"), std::nullopt);
  // "2" with bounds 0 to 2 is accepted, so the upper bound is inclusive.
  EXPECT_EQ(lire_entier(v, "n", 0, 2), 2);
  // 12 exceeds the maximum of 10.
  EXPECT_EQ(lire_entier(v, "m", 0, 10), std::nullopt);
  EXPECT_EQ(lire_entier(v, "x", 0, 10), std::nullopt);
  EXPECT_EQ(lire_entier(v, "neg", 0, 10), std::nullopt);
}

TEST(ReglagesAlbum, LeSchemaRevientSaufCeQuiNaPlusDeSens) {
  DossierTemporaire t;
  // fond.gif and son.mp3 must exist for restoring to keep their paths. parti.wav is never written.
  ecrire_fichier(t / "fond.gif", "GIF89a");
  ecrire_fichier(t / "son.mp3", "ID3");
  ColourScheme s;
  s.couleur_fond_html = "FFC0C0";
  s.couleur_texte_html = "4080FF";
  // The leading space in taille_titre survives the round trip.
  s.taille_titre = " 5";
  s.fond_image = false;
  s.fichier_fond = t / "fond.gif";
  s.fichier_mp3 = t / "son.mp3";
  s.fichier_wav = t / "parti.wav";
  ValeursReglages v;
  enregistrer_schema(s, v);

  ColourScheme r;
  restaurer_schema(v, r);
  EXPECT_EQ(r.couleur_fond_html, "FFC0C0");
  EXPECT_EQ(r.couleur_texte_html, "4080FF");
  EXPECT_EQ(r.taille_titre, " 5");
  EXPECT_FALSE(r.fond_image);
  EXPECT_EQ(r.fichier_fond, s.fichier_fond);
  EXPECT_EQ(r.fichier_mp3, s.fichier_mp3);
  // A file gone since: the program's default.
  EXPECT_EQ(r.fichier_wav, "");

  // Each refused pair is restored alone into a fresh scheme, which must keep every default. A bad
  // value is dropped, never partly applied.
  const ColourScheme defauts;
  const struct {
    const char* cle;
    const char* valeur;
  } refuses[] = {{"couleur_fond_html", "12345"},
                 {"couleur_fond_html", "GGGGGG"},
                 {"couleur_texte_html", "000000"},
                 {"couleur_texte_html", "40 40 40"},
                 {"taille_titre", "9"},
                 {"taille_titre", "x"},
                 {"fond_image", "peut-être"},
                 {"fichier_fond", "/nulle/part.gif"}};
  // The trace names the key and value of a failing case.
  for (const auto& k : refuses) {
    SCOPED_TRACE(std::string(k.cle) + "=" + k.valeur);
    ColourScheme x;
    restaurer_schema({{k.cle, k.valeur}}, x);
    EXPECT_EQ(x.couleur_fond_html, defauts.couleur_fond_html);
    EXPECT_EQ(x.couleur_texte_html, defauts.couleur_texte_html);
    EXPECT_EQ(x.taille_titre, defauts.taille_titre);
    EXPECT_EQ(x.fond_image, defauts.fond_image);
    EXPECT_EQ(x.fichier_fond, defauts.fichier_fond);
  }
}

}  // namespace
}  // namespace galerion
