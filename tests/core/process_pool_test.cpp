// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "generator/pool_processus.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// A stand-in resizer: writes each destination, fails for sources named "casse*", counts how
// many of its kind run at once.
constexpr const char* k_script = R"~(#!/bin/sh
dossier=$(dirname "$0")
touch "$dossier/en-cours.$$"
n=$(ls "$dossier" | grep -c '^en-cours\.')
echo "$n" >> "$dossier/simultanes"
sleep 0.05
rm -f "$dossier/en-cours.$$"
case "$(basename "$2")" in
  casse*) echo "cresizer : attention : « $2 » : profil de couleur illisible" >&2
          echo "cresizer : « $2 » n'est pas un fichier JPEG" >&2; exit 1 ;;
  profil*) echo "cresizer : attention : « $2 » : profil de couleur illisible" >&2 ;;
  vide*) exit 0 ;;
esac
printf '%s' "$1" > "$3"
shift 3
while [ $# -ge 2 ]; do printf '%s' "$1" > "$2"; shift 2; done
)~";

// The pool runs the script once per submitted task, with at most two copies at a time. The
// callback gathers every finished task, its failure if there is one, and its warnings.
TEST(PoolProcessus, LanceAttendEtRapporteLesEchecs) {
  TempDir d;
  const std::string script = d / "bin/cresizer";
  ecrire_fichier(script, k_script);
  // owner_all includes the execute bit. Without it the pool cannot launch the script, as the
  // second test shows.
  fs::permissions(script, fs::perms::owner_all);
  // The limit of 2 is what the simultanes file is checked against at the end.
  auto pool = creer_pool_processus(script, 2);
  std::vector<std::string> terminees;
  std::vector<EchecImage> echecs;
  std::vector<std::string> avertissements;
  // The callback is registered before the first submission, so every ending reaches it.
  pool->si_terminee([&](const TacheImage& t, const EchecImage* e,
                        const std::vector<std::string>& a) {
    terminees.push_back(t.source);
    if (e != nullptr) echecs.push_back(*e);
    avertissements.insert(avertissements.end(), a.begin(), a.end());
  });

  fs::create_directories(d / "out");
  // casse fails with exit 1, vide exits 0 but writes nothing, profil only warns, and the other
  // names hold blanks, quotes or $.
  const std::vector<std::string> sources{"a b.jpg", "casse.jpg", "vide.jpg", "$(x).jpg",
                                         "c'd\".jpg", "e.jpg", "profil.jpg"};
  for (const auto& s : sources) {
    // Each task asks for two sizes, 640 and 160, each with its own destination. The script writes
    // the size into the file, which the checks below read back.
    ASSERT_TRUE(pool->soumettre({s, {{640, d / ("out/" + s)}, {160, d / ("out/mini-" + s)}}}).ok());
  }
  // Blocks until every submitted task has ended, so the counts below are final.
  pool->attendre_tout();

  EXPECT_EQ(terminees.size(), sources.size());
  // Two failures are expected: casse.jpg's non-zero exit and vide.jpg, which exits 0 but produces
  // no image.
  ASSERT_EQ(echecs.size(), 2u);
  // With two workers, endings arrive in any order, so the failures are sorted by photo before
  // indexing; "casse.jpg" sorts before "vide.jpg".
  std::sort(echecs.begin(), echecs.end(),
            [](const EchecImage& a, const EchecImage& b) { return a.photo < b.photo; });
  EXPECT_EQ(echecs[0].photo, "casse.jpg");
  // The reason is only the script's non-warning error line. Its earlier "attention" line goes to
  // the warnings instead.
  EXPECT_EQ(echecs[0].raison, "cresizer : « casse.jpg » n'est pas un fichier JPEG");
  EXPECT_NE(echecs[1].raison.find("aucune image produite"), std::string::npos);
  // A warning travels apart from the failure, and a photo that only warns succeeded.
  std::sort(avertissements.begin(), avertissements.end());
  // In the expected warnings, the "cresizer :" prefix is gone and "attention" starts with a
  // capital.
  EXPECT_EQ(avertissements,
            (std::vector<std::string>{"Attention : « casse.jpg » : profil de couleur illisible",
                                      "Attention : « profil.jpg » : profil de couleur illisible"}));
  // Names with blanks, quotes and $ reach the program as they are, never through a shell.
  EXPECT_EQ(lire_fichier(d / "out/$(x).jpg"), "640");
  EXPECT_EQ(lire_fichier(d / "out/mini-c'd\".jpg"), "160");

  // Each run appended how many en-cours markers it saw. The largest count must lie between 1 and
  // the pool's limit of 2.
  std::istringstream simultanes(lire_fichier(d / "bin/simultanes"));
  int n = 0, max = 0;
  while (simultanes >> n) max = std::max(max, n);
  EXPECT_GE(max, 1);
  EXPECT_LE(max, 2);
}

// A missing program and a non-executable file must each make the submission fail, with a message
// that names the program.
TEST(PoolProcessus, ProgrammeIntrouvableOuNonExecutable) {
  TempDir d;
  // This file is never given execute permission.
  ecrire_fichier(d / "pas-executable", "#!/bin/sh\n");
  for (const std::string& programme : {d / "absent", d / "pas-executable"}) {
    SCOPED_TRACE(programme);
    auto pool = creer_pool_processus(programme, 1);
    // The failure shows at submission, not when the pool is created.
    const Status s = pool->soumettre({"a.jpg", {{640, d / "a.jpg"}}});
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find(programme), std::string::npos) << s.error();
  }
}

}  // namespace
}  // namespace galerion
