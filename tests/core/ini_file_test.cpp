// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "generator/fichier_ini.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

struct CasLecture {
  const char* nom;
  const char* texte;
  const char* section;
  const char* cle;
  std::optional<std::string> attendu;
};

// The table pins the lookup rules: section and key names match without regard to case, blanks
// around names and values are dropped, lines starting with ";" are skipped, only the first section
// of a name is searched, the first matching key in it wins, and only the first "=" splits key from
// value, so "k=a=b" gives "a=b".
TEST(ValeurIni, TableDeLecture) {
  const CasLecture cas[] = {
      {"fichier vide", "", "data", "reper_ftp1", std::nullopt},
      {"clé simple", "[data]\r\nreper_ftp1=ftp://a/\r\n", "data", "reper_ftp1", "ftp://a/"},
      {"valeur vide gardée vide", "[data]\r\nreper_ftp1=\r\n", "data", "reper_ftp1", ""},
      {"section absente", "[autre]\r\nreper_ftp1=x\r\n", "data", "reper_ftp1", std::nullopt},
      {"clé absente", "[data]\r\nreper_ftp2=x\r\n", "data", "reper_ftp1", std::nullopt},
      {"casse des noms ignorée", "[DATA]\nReper_FTP1=x\n", "data", "reper_ftp1", "x"},
      {"blancs autour retirés", "  [ data ]  \n  reper_ftp1  =  ftp://a b/  \n", "data",
       "reper_ftp1", "ftp://a b/"},
      {"commentaire ignoré", "[data]\n;reper_ftp1=non\nreper_ftp1=oui\n", "data", "reper_ftp1",
       "oui"},
      {"première occurrence", "[data]\nk=1\nk=2\n", "data", "k", "1"},
      {"première section seulement", "[data]\na=1\n[data]\nk=2\n", "data", "k", std::nullopt},
      {"clé d'une autre section", "[autre]\nk=1\n[data]\nj=2\n", "data", "k", std::nullopt},
      {"clé avant toute section", "k=1\n[data]\n", "data", "k", std::nullopt},
      {"dernière ligne sans fin", "[data]\nk=fin", "data", "k", "fin"},
      {"signe égal dans la valeur", "[data]\nk=a=b\n", "data", "k", "a=b"},
  };
  for (const CasLecture& c : cas) {
    // SCOPED_TRACE puts the case name on any failure, since every case shares the one EXPECT line
    // below.
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(valeur_ini(c.texte, c.section, c.cle), c.attendu);
  }
}

struct CasEcriture {
  const char* nom;
  const char* texte;
  const char* cle;
  const char* valeur;
  const char* attendu;
};

// An existing key is replaced where it stands and other lines keep their bytes, line endings
// included. A new key goes after the section's last key, before any blank line, and a missing
// section is appended. Lines the function adds end in CRLF, and an unended last line gets one
// first, so "[data]\nj=1" becomes "[data]\nj=1\r\nk=v\r\n".
TEST(AvecValeurIni, GardeLesAutresLignesOctetPourOctet) {
  const CasEcriture cas[] = {
      {"fichier vide", "", "k", "v", "[data]\r\nk=v\r\n"},
      {"remplacement sur place, fins LF gardées", "; note\n[data]\nk=ancien\nj=1\n", "k", "v",
       "; note\n[data]\nk=v\nj=1\n"},
      {"ajout après la dernière clé de la section", "[data]\r\nj=1\r\n\r\n[autre]\r\nk=x\r\n", "k",
       "v", "[data]\r\nj=1\r\nk=v\r\n\r\n[autre]\r\nk=x\r\n"},
      {"section sans clé", "[data]\n[autre]\nz=1\n", "k", "v", "[data]\nk=v\r\n[autre]\nz=1\n"},
      {"dernière ligne sans fin", "[data]\nj=1", "k", "v", "[data]\nj=1\r\nk=v\r\n"},
      {"section ajoutée à la fin", "[autre]\nz=1", "k", "v", "[autre]\nz=1\r\n[data]\r\nk=v\r\n"},
      {"valeur vide", "[data]\nk=x\n", "k", "", "[data]\nk=\n"},
  };
  for (const CasEcriture& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(avec_valeur_ini(c.texte, "data", c.cle, c.valeur), c.attendu);
  }
}

// Each test gets its own temporary folder, and fichier_ names data.ini inside it; the file does
// not exist until a test writes it.
class FichierIni : public ::testing::Test {
 protected:
  std::string contenu() const { return test::lire_fichier(fichier_); }
  // Binary mode puts the bytes on disk as given, so CRLF endings and Windows-1252 bytes are not
  // altered.
  void poser(const std::string& texte) const { std::ofstream(fichier_, std::ios::binary) << texte; }

  // dossier_ is declared before fichier_, so it is built first, as fichier_'s initializer needs.
  const test::DossierTemporaire dossier_;
  const std::string fichier_ = dossier_ / "data.ini";
};

TEST_F(FichierIni, FichierAbsentDonneLeDefaut) {
  EXPECT_EQ(lire_ini(fichier_, "data", "reper_ftp1", "défaut"), "défaut");
}

TEST_F(FichierIni, PremiereEcritureCreeLaSectionEtLesDeuxCles) {
  ASSERT_TRUE(ecrire_ini(fichier_, "data", {{"reper_ftp1", "ftp://a/"}, {"reper_ftp2", ""}}).ok());
  EXPECT_EQ(contenu(), "[data]\r\nreper_ftp1=ftp://a/\r\nreper_ftp2=\r\n");
  EXPECT_EQ(lire_ini(fichier_, "data", "reper_ftp2", "défaut"), "");
  // No ".tmp" file may remain beside the target once the write has succeeded.
  EXPECT_FALSE(fs::exists(fichier_ + ".tmp"));
}

TEST_F(FichierIni, LongueAdresseEtAccentsFontLAllerRetour) {
  // Longer than the 64-character buffer an older reader used.
  const std::string adresse =
      "ftp://ftp.serveur-tres-long.exemple.fr/albums/vacances/été-2024/originaux/";
  // Guards the case itself: a shorter address would no longer test values past that old buffer
  // size.
  ASSERT_GT(adresse.size(), 70u);
  ASSERT_TRUE(ecrire_ini(fichier_, "data", {{"reper_ftp1", adresse}}).ok());
  EXPECT_EQ(lire_ini(fichier_, "data", "reper_ftp1", ""), adresse);
  // UTF-8 on disk: "é" is C3 A9.
  EXPECT_NE(contenu().find("\xC3\xA9t\xC3\xA9-2024"), std::string::npos);
}

// The 0xE9 bytes are not valid UTF-8, so the file is read as Windows-1252: the reader returns
// "été" in UTF-8, and a write converts every kept line, the comment included.
TEST_F(FichierIni, UnAncienFichierWindows1252EstLuPuisReecritEnUtf8) {
  poser("; r\xE9glages\r\n[data]\r\nreper_ftp1=ftp://h/\xE9t\xE9/\r\n");
  EXPECT_EQ(lire_ini(fichier_, "data", "reper_ftp1", ""), "ftp://h/été/");
  ASSERT_TRUE(ecrire_ini(fichier_, "data", {{"reper_ftp2", "ftp://h/hiver/"}}).ok());
  // The kept lines are converted too: the file is UTF-8 from end to end.
  EXPECT_EQ(contenu(),
            "; réglages\r\n[data]\r\nreper_ftp1=ftp://h/été/\r\nreper_ftp2=ftp://h/hiver/\r\n");
  EXPECT_EQ(lire_ini(fichier_, "data", "reper_ftp1", ""), "ftp://h/été/");
}

// Key names keep their case and values are trimmed, in file order. A later key differing only by
// case (check7 after Check7) is dropped, and the second [ALBUM] section is ignored.
TEST(ValeursSectionIni, ToutesLesClesDeLaPremiereSectionSansDoublon) {
  const std::string texte =
      "[album]\r\nTitre_album = Été \r\n;commentaire\r\nCheck7=1\r\ncheck7=0\r\n"
      "[data]\r\nx=1\r\n[ALBUM]\r\nDir1=/tmp\r\n";
  const auto v = valeurs_section_ini(texte, "album");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], (std::pair<std::string, std::string>{"Titre_album", "Été"}));
  EXPECT_EQ(v[1], (std::pair<std::string, std::string>{"Check7", "1"}));
  EXPECT_TRUE(valeurs_section_ini(texte, "absente").empty());
}

// Only the target section changes: reper_ftp1 is replaced in place, reper_ftp2 goes after autre=1,
// and the comment and [fenetre] stay as they were.
TEST_F(FichierIni, LesAutresSectionsEtClesSontGardees) {
  poser("; réglages\r\n[fenetre]\r\nx=10\r\n[data]\r\nreper_ftp1=ancien\r\nautre=1\r\n");
  ASSERT_TRUE(ecrire_ini(fichier_, "data", {{"reper_ftp1", "nouveau"}, {"reper_ftp2", "b"}}).ok());
  EXPECT_EQ(contenu(),
            "; réglages\r\n[fenetre]\r\nx=10\r\n[data]\r\nreper_ftp1=nouveau\r\nautre=1\r\n"
            "reper_ftp2=b\r\n");
}

TEST_F(FichierIni, ValeurSurPlusieursLignesRefuseeSansToucherAuFichier) {
  poser("[data]\r\nreper_ftp1=a\r\n");
  // A value with line breaks would add lines such as [pirate] to the file, so the whole write is
  // refused and the file keeps its bytes.
  const Status s = ecrire_ini(fichier_, "data", {{"reper_ftp1", "a\r\n[pirate]\r\nx=1"}});
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(contenu(), "[data]\r\nreper_ftp1=a\r\n");
}

TEST_F(FichierIni, DossierAbsentEchoueEnNommantLeFichier) {
  // The folder "absent" is never created, so the write fails, and its error text must contain the
  // full path.
  const std::string ailleurs = dossier_ / "absent/data.ini";
  const Status s = ecrire_ini(ailleurs, "data", {{"reper_ftp1", "a"}});
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(ailleurs), std::string::npos) << s.error();
}

}  // namespace
}  // namespace galerion
