// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "generator/dossier_programme.h"

namespace galerion {
namespace {

// The working directory is moved to / first, to show the result does not depend on it. The old
// directory is restored before any assertion, so a failure cannot leave it changed.
TEST(DossierProgramme, EstLeDossierDeLExecutableQuelQueSoitLeDossierCourant) {
  const auto avant = std::filesystem::current_path();
  std::filesystem::current_path("/");
  const auto dossier = dossier_programme();
  std::filesystem::current_path(avant);

  ASSERT_TRUE(dossier.ok()) << dossier.error();
  EXPECT_EQ(dossier.value().back(), '/');
  const auto exe = std::filesystem::canonical("/proc/self/exe");
  // The empty last element adds the trailing slash that the result is expected to carry.
  EXPECT_EQ(std::filesystem::path(dossier.value()), exe.parent_path() / "");
}

TEST(DossierProgramme, BarreFinaleAjouteeUneSeuleFois) {
  EXPECT_EQ(avec_barre_finale("/photos"), "/photos/");
  EXPECT_EQ(avec_barre_finale("/photos/"), "/photos/");
  // The root keeps its single slash rather than gaining a second one.
  EXPECT_EQ(avec_barre_finale("/"), "/");
}

}  // namespace
}  // namespace galerion
