#include "generator/window_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace galerion {
namespace {

TEST(RegleFormat, SansCadreImposeSesValeursEtLesDeuxComptentTroisPas) {
  const struct {
    int format;
    bool actives;
    bool imposer;
    int pas;
  } cas[] = {{0, true, false, 2}, {1, false, true, 2}, {2, true, false, 3}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.format);
    const EtatFormat e = regle_format(c.format);
    EXPECT_EQ(e.options_cadres_actives, c.actives);
    EXPECT_EQ(e.imposer_sans_cadre, c.imposer);
    EXPECT_EQ(e.pas_par_photo, c.pas);
  }
}

TEST(LieuxDeDepart, RacineMaisonPuisVolumesMontes) {
  const std::vector<std::string> montages = {"/",
                                             "/proc",
                                             "/media/cle",
                                             "/home",
                                             "/mnt/disque",
                                             "/run/media/a/USB",
                                             "/sys/fs/cgroup",
                                             "/media/cle"};
  EXPECT_EQ(lieux_de_depart("/home/a", montages),
            (std::vector<std::string>{"/", "/home/a/", "/media/cle/", "/mnt/disque/",
                                      "/run/media/a/USB/"}));
  EXPECT_EQ(lieux_de_depart("", {}), (std::vector<std::string>{"/"}));
  EXPECT_EQ(lieux_de_depart("/", {"/mnt/"}), (std::vector<std::string>{"/"}));
}

TEST(LieuDe, LePlusLongParentSansConfondreLesPrefixes) {
  const std::vector<std::string> lieux = {"/", "/home/a/", "/media/cle/"};
  EXPECT_EQ(lieu_de("/home/a/photos", lieux), "/home/a/");
  EXPECT_EQ(lieu_de("/home/a", lieux), "/home/a/");
  EXPECT_EQ(lieu_de("/home/ab/photos", lieux), "/");
  EXPECT_EQ(lieu_de("/media/cle/", lieux), "/media/cle/");
  EXPECT_EQ(lieu_de("/tmp", lieux), "/");
}

TEST(CreerSousDossier, UnSeulNomDeDossier) {
  const auto tmp = std::filesystem::temp_directory_path() / "galerion-sous-dossier-test";
  std::filesystem::remove_all(tmp);
  std::filesystem::create_directories(tmp);
  const auto cree = creer_sous_dossier(tmp.string(), " site ");
  ASSERT_TRUE(cree.ok()) << cree.error();
  EXPECT_EQ(cree.value(), (tmp / "site").string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "site"));
  EXPECT_TRUE(creer_sous_dossier(tmp.string(), "site").ok());  // already there: fine
  for (const char* nom : {"", "  ", ".", "..", "a/b", "/"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(creer_sous_dossier(tmp.string(), nom).ok());
  }
  std::filesystem::remove_all(tmp);
}

TEST(DossierLisible, RefuseCeQuiNePeutEtreListe) {
  const auto tmp = std::filesystem::temp_directory_path();
  EXPECT_TRUE(dossier_lisible(tmp.string()).ok());
  const Status absent = dossier_lisible((tmp / "galerion-absent-42").string());
  ASSERT_FALSE(absent.ok());
  EXPECT_NE(absent.error().find("galerion-absent-42"), std::string::npos) << absent.error();
  EXPECT_FALSE(dossier_lisible("/proc/self/exe").ok());  // a file, not a folder
}

}  // namespace
}  // namespace galerion
