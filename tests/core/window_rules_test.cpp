// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "generator/regles_fenetre.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

// Format 0 and format 2 keep the frame options on, and format 1 turns them off. Format 2 alone
// counts three steps per photo, and the other two count two.
TEST(RegleFormat, SansCadreEteintSesOptionsEtLesDeuxComptentTroisPas) {
  const struct {
    int format;
    bool actives;
    int pas;
  } cas[] = {{0, true, 2}, {1, false, 2}, {2, true, 3}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.format);
    const EtatFormat e = regle_format(c.format);
    EXPECT_EQ(e.options_cadres_actives, c.actives);
    EXPECT_EQ(e.pas_par_photo, c.pas);
  }
}

// The owner's choices survive a visit to the frameless format, whichever way back.
TEST(ChoixCadres, SansCadreLesGardeEtLesRendAuRetour) {
  // The owner's own frame choices, which the run starts from and which every way back must
  // restore.
  const ChoixCadres a_moi{"12", true, true};
  // The choices the frameless format 1 is expected to show in place of the owner's.
  const ChoixCadres imposes{"8", false, false};
  const struct {
    const char* nom;
    std::vector<int> formats;
    ChoixCadres attendu;
    bool garde;
  } cas[] = {
      {"cadres: rien ne change", {0}, a_moi, false},
      {"les deux: rien ne change", {2}, a_moi, false},
      {"sans cadre: imposés, gardés", {1}, imposes, true},
      {"sans cadre deux fois: gardés une fois", {1, 1}, imposes, true},
      {"retour aux cadres: rendus", {1, 0}, a_moi, false},
      {"retour par les deux: rendus", {1, 2}, a_moi, false},
      {"aller-retour deux fois", {1, 0, 1, 2}, a_moi, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The slot is threaded through every call of a sequence. It holds the owner's choices while
    // format 1 is shown and is emptied when they are given back.
    std::optional<ChoixCadres> gardes;
    ChoixCadres affiches = a_moi;
    // Each call receives what the previous one displayed. In {1, 1}, the second call sees the
    // imposed choices on screen and must not store them over the owner's, so the slot still holds
    // a_moi.
    for (int f : c.formats) affiches = choix_cadres_pour_format(f, affiches, gardes);
    EXPECT_EQ(affiches, c.attendu);
    EXPECT_EQ(gardes.has_value(), c.garde);
    if (c.garde) {
      EXPECT_EQ(*gardes, a_moi);
    }
  }
}

// The typed text is trimmed of blanks and stripped of one pair of enclosing quotes. A file URL has
// its percent escapes decoded, an escape that is not valid ("100%") stays as typed, and a leading
// ~ becomes the home folder. Inner doubled quotes are kept as they are.
TEST(CheminSaisi, CeQueLOnTapeOuColle) {
  const struct {
    const char* tape;
    const char* chemin;
  } cas[] = {
      {"/home/a/Images", "/home/a/Images"},
      {"  /home/a/Mes photos/ \n", "/home/a/Mes photos/"},
      {"'/home/a/l''été'", "/home/a/l''été"},
      {"\"/home/a/Images\"", "/home/a/Images"},
      {"file:///home/a/Mes%20photos/%C3%A9t%C3%A9", "/home/a/Mes photos/été"},
      {"file://localhost/tmp", "/tmp"},
      {"file:///tmp/100%", "/tmp/100%"},
      {"~", "/home/a/"},
      {"~/Images", "/home/a/Images"},
      {"~autre/Images", ""},  // another user's home is not guessed
      {"Images", ""},
      {"", ""},
      {"   ", ""},
      {"''", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    // "/home/a" is the home folder used for ~. "~" alone gives "/home/a/", with the slash.
    const Result<std::string> r = chemin_saisi(c.tape, "/home/a");
    // An empty expected path marks an input that must be refused. The refusal's message must then
    // contain « / ».
    if (std::string_view(c.chemin).empty()) {
      ASSERT_FALSE(r.ok()) << r.value();
      EXPECT_NE(r.error().find("« / »"), std::string::npos) << r.error();
    } else {
      ASSERT_TRUE(r.ok()) << r.error();
      EXPECT_EQ(r.value(), c.chemin);
    }
  }
  // With no home folder given, a path starting with ~ cannot be resolved, so it fails.
  EXPECT_FALSE(chemin_saisi("~/Images", "").ok());
  // The message quotes the input after trimming: " Images\n" is shown as « Images ».
  EXPECT_NE(chemin_saisi(" Images\n", "/home/a").error().find("« Images »"), std::string::npos);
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
  // The list is root first, then home and the pictures folder with a trailing slash, then mounts
  // under /media, /mnt and /run/media in the order given. The repeated /media/cle appears once. /,
  // /proc, /home and /sys/fs/cgroup are not listed as mounts.
  EXPECT_EQ(lieux_de_depart("/home/a", "/home/a/Images", montages),
            (std::vector<std::string>{"/", "/home/a/", "/home/a/Images/", "/media/cle/",
                                      "/mnt/disque/", "/run/media/a/USB/"}));
  // Empty home, no pictures folder and no mounts leave only root.
  EXPECT_EQ(lieux_de_depart("", "", {}), (std::vector<std::string>{"/"}));
  // A home that is root adds nothing. A mount that is "/mnt/" itself is not listed.
  EXPECT_EQ(lieux_de_depart("/", "", {"/mnt/"}), (std::vector<std::string>{"/"}));
  // A pictures folder that is the home folder itself, or a relative one, adds nothing.
  EXPECT_EQ(lieux_de_depart("/home/a", "/home/a/", {}),
            (std::vector<std::string>{"/", "/home/a/"}));
  EXPECT_EQ(lieux_de_depart("/home/a", "Images", {}), (std::vector<std::string>{"/", "/home/a/"}));
}

// Places end with a slash, so "/home/ab" does not match "/home/a/" and falls back to root. A path
// without its trailing slash, such as "/home/a", still matches its own place.
TEST(LieuDe, LePlusLongParentSansConfondreLesPrefixes) {
  const std::vector<std::string> lieux = {"/", "/home/a/", "/home/a/Images/", "/media/cle/"};
  EXPECT_EQ(lieu_de("/home/a/photos", lieux), "/home/a/");
  // The photo folders open in the pictures folder.
  EXPECT_EQ(lieu_de("/home/a/Images/Vacances", lieux), "/home/a/Images/");
  EXPECT_EQ(lieu_de("/home/a", lieux), "/home/a/");
  EXPECT_EQ(lieu_de("/home/ab/photos", lieux), "/");
  EXPECT_EQ(lieu_de("/media/cle/", lieux), "/media/cle/");
  EXPECT_EQ(lieu_de("/tmp", lieux), "/");
}

// The name is trimmed, so " site " makes "site". The result ends with a slash. A folder that
// already exists counts as success. Empty, blank, ".", "..", and any name holding a slash are
// refused.
TEST(CreerSousDossier, UnSeulNomDeDossier) {
  const test::DossierTemporaire dossier;
  const auto& tmp = dossier.chemin();
  const auto cree = creer_sous_dossier(tmp.string(), " site ");
  ASSERT_TRUE(cree.ok()) << cree.error();
  EXPECT_EQ(cree.value(), (tmp / "site").string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "site"));
  EXPECT_TRUE(creer_sous_dossier(tmp.string(), "site").ok());  // already there: fine
  for (const char* nom : {"", "  ", ".", "..", "a/b", "/"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(creer_sous_dossier(tmp.string(), nom).ok());
  }
}

// A missing folder's error names it. /proc/self/exe is not a folder and is refused.
TEST(DossierLisible, RefuseCeQuiNePeutEtreListe) {
  const test::DossierTemporaire dossier;
  const auto& tmp = dossier.chemin();
  EXPECT_TRUE(dossier_lisible(tmp.string()).ok());
  const Status absent = dossier_lisible((tmp / "galerion-absent-42").string());
  ASSERT_FALSE(absent.ok());
  EXPECT_NE(absent.error().find("galerion-absent-42"), std::string::npos) << absent.error();
  EXPECT_FALSE(dossier_lisible("/proc/self/exe").ok());  // a file, not a folder
}

}  // namespace
}  // namespace galerion
