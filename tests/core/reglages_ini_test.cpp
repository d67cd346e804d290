// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/reglages_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "generator/album_settings.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// One case: the inputs to lieu_reglages, the expected read paths in search order, and the expected
// write path.
struct CasLieu {
  const char* nom;
  bool inscriptible;
  const char* xdg;
  const char* home;
  std::vector<std::string> lectures;
  std::string ecriture;
};

TEST(LieuReglages, DossierDuProgrammeSinonConfigurationDeLUtilisateur) {
  // A writable program folder gives only its own data.ini. Otherwise an absolute XDG_CONFIG_HOME,
  // or else HOME/.config, supplies galerion/data.ini, which is read first with the program's file
  // as fallback. With neither, only the program's file remains.
  const CasLieu cas[] = {
      {"programme inscriptible", true, "/x", "/home/a", {"/prog/data.ini"}, "/prog/data.ini"},
      {"XDG_CONFIG_HOME",
       false,
       "/x/cfg",
       "/home/a",
       {"/x/cfg/galerion/data.ini", "/prog/data.ini"},
       "/x/cfg/galerion/data.ini"},
      {"XDG relatif ignoré",
       false,
       "cfg",
       "/home/a",
       {"/home/a/.config/galerion/data.ini", "/prog/data.ini"},
       "/home/a/.config/galerion/data.ini"},
      {"ni XDG ni HOME", false, "", "", {"/prog/data.ini"}, "/prog/data.ini"},
  };
  for (const CasLieu& c : cas) {
    SCOPED_TRACE(c.nom);
    const LieuReglages lieu = lieu_reglages("/prog", c.inscriptible, c.xdg, c.home);
    EXPECT_EQ(lieu.lectures, c.lectures);
    EXPECT_EQ(lieu.ecriture, c.ecriture);
  }
}

// The program folder is not writable, cfg serves as XDG_CONFIG_HOME and HOME is empty, so writes
// go to cfg/galerion.
class LiensFtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(racine_ / "prog");
    lieu_ = lieu_reglages((racine_ / "prog").string(), false, (racine_ / "cfg").string(), "");
  }

  const test::DossierTemporaire dossier_;
  // Declared after dossier_, so it is bound only once that member exists.
  const fs::path& racine_ = dossier_.chemin();
  LieuReglages lieu_;
};

// With no file anywhere, both FTP addresses fall back to the AlbumSettings defaults.
TEST_F(LiensFtpTest, SansFichierLesAdressesParDefaut) {
  const LiensFtp liens = lire_liens_ftp(lieu_);
  const AlbumSettings defauts;
  EXPECT_EQ(liens.reper_ftp1, defauts.Text1);
  EXPECT_EQ(liens.reper_ftp2, defauts.Text2);
}

TEST_F(LiensFtpTest, LeFichierDuProgrammeSertTantQueLUtilisateurNAPasLeSien) {
  // The program's file is read as long as the user's file does not exist.
  std::ofstream(racine_ / "prog" / "data.ini") << "[data]\r\nreper_ftp1=ftp://livre/\r\n";
  EXPECT_EQ(lire_liens_ftp(lieu_).reper_ftp1, "ftp://livre/");

  // The write creates the user's file under cfg/galerion, which then takes precedence. The empty
  // second address reads back as empty, not as the default.
  ASSERT_TRUE(ecrire_liens_ftp(lieu_, {"ftp://moi/", ""}).ok());
  EXPECT_TRUE(fs::exists(racine_ / "cfg" / "galerion" / "data.ini"));
  const LiensFtp relus = lire_liens_ftp(lieu_);
  EXPECT_EQ(relus.reper_ftp1, "ftp://moi/");
  EXPECT_EQ(relus.reper_ftp2, "");
}

}  // namespace
}  // namespace galerion
