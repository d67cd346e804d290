// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/ecriture_fichier.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "commun/raison_systeme.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Counts the entries of a folder, so a test can prove that no temporary file is left beside the
// files it wrote.
std::vector<std::string> noms_dans(const std::string& dossier) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename());
  return noms;
}

std::vector<std::uint8_t> octets(const std::string& texte) { return {texte.begin(), texte.end()}; }

// Uses lstat, so a link gives its own inode. A failure gives 0. The inode tells whether a file was
// left in place or replaced by a new one.
ino_t inode(const std::string& chemin) {
  struct stat st {};
  return ::lstat(chemin.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Besides the name FichierTemporaire really produces, ".galerion-" followed by exactly six ASCII
// letters or digits is recognised by default. ".cresizer-" of the same shape is recognised only
// with avec_anciennes_cresizer. A tail of the wrong length, an underscore, a non-ASCII byte, a
// capital G, a missing or extra leading part, the site record, the publisher's name and an empty
// tail are all refused in both modes.
TEST(TemporaireGalerion, LesFormesQueLeMenageRetire) {
  TempDir d;
  // The name the writer really gives, whatever the folder.
  const FichierTemporaire reel(d / "video.mp4");
  ASSERT_EQ(reel.erreur(), 0);
  // Only the file name is kept, so the case does not depend on the temporary folder's path.
  const std::string nom_reel = fs::path(reel.chemin()).filename();
  const struct {
    std::string nom;
    bool ecriture;       // in the site's folder
    bool avec_cresizer;  // in an image folder
  } cas[] = {
      {nom_reel, true, true},
      {".galerion-Ab12Cd", true, true},
      {".galerion-000000", true, true},
      {".cresizer-xY34zW", false, true},
      {".galerion-Ab12C", false, false},
      {".galerion-Ab12Cde", false, false},
      {".galerion-Ab_2Cd", false, false},
      {".galerion-Ab12C\xC3\xA9", false, false},  // é: no letter of a temporary name
      {".cresizer-long123", false, false},
      {".cresizer-xY3.zW", false, false},
      {".Galerion-Ab12Cd", false, false},
      {"galerion-Ab12Cd", false, false},
      {"x.galerion-Ab12Cd", false, false},
      {".galerion-fichiers", false, false},     // the site's record
      {".galerion-envoi-A.JPG", false, false},  // the publisher's, on the server
      {".galerion-", false, false},
      {"", false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(est_temporaire_galerion(c.nom), c.ecriture);
    EXPECT_EQ(est_temporaire_galerion(c.nom, FormesTemporaire::avec_anciennes_cresizer),
              c.avec_cresizer);
  }
}

// ecrire_fichier leaves a file with the same contents untouched, keeping its inode, and puts a new
// file in place when the text changes. remplacer_fichier returns an errno-style int, 0 on success,
// and always puts a new file in place, even for identical bytes.
TEST(Ecriture, UnFichierIdentiqueResteRemplacerFichierEcritToujours) {
  TempDir d;
  const std::string page = d / "page.html", copie = d / "copie.jpg";
  ASSERT_TRUE(ecrire_fichier(page, std::string_view("même texte")).ok());
  const ino_t avant = inode(page);
  ASSERT_TRUE(ecrire_fichier(page, std::string_view("même texte")).ok());
  EXPECT_EQ(inode(page), avant);
  ASSERT_TRUE(ecrire_fichier(page, std::string_view("autre texte")).ok());
  EXPECT_NE(inode(page), avant);
  EXPECT_EQ(lire_fichier(page), "autre texte");

  ASSERT_EQ(remplacer_fichier(copie, octets("copie")), 0);
  const ino_t copie_avant = inode(copie);
  ASSERT_EQ(remplacer_fichier(copie, octets("copie")), 0);
  EXPECT_NE(inode(copie), copie_avant);
  EXPECT_EQ(lire_fichier(copie), "copie");
  EXPECT_EQ(noms_dans(d.str()).size(), 2u) << "aucun temporaire ne reste";
}

// A write cut short by the file size limit (as a full disk would): the previous file stays
// whole and no temporary file is left. The limit holds for root too.
TEST(Ecriture, UneEcritureRateeLaisseLAncienFichierEtAucunTemporaire) {
  TempDir d;
  const std::string page = d / "page.html", copie = d / "copie.jpg";
  ecrire_fichier(page, std::string("ancienne page"));
  ecrire_fichier(copie, std::string("ancienne copie"));
  const std::string long_texte(4096, 'x');

  // The old limit and the SIGXFSZ handling are saved and then restored before any check below,
  // because a failing ASSERT returns at once and would leave the 1024-byte limit in force for
  // later tests.
  struct rlimit avant {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
  // With SIGXFSZ ignored, writing past the limit fails with EFBIG instead of killing the test
  // process.
  const auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limite = avant;
  limite.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  const Status page_ecrite = ecrire_page(page, long_texte);
  const int copie_ecrite = remplacer_fichier(copie, octets(long_texte));
  ::setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, sigxfsz);

  ASSERT_FALSE(page_ecrite.ok());
  // The page writer reports a full sentence quoting the path and the system's reason, while
  // remplacer_fichier returns the bare EFBIG.
  EXPECT_EQ(page_ecrite.error(),
            "Impossible d'écrire le fichier « " + page + " » : " + raison_systeme(EFBIG));
  EXPECT_EQ(copie_ecrite, EFBIG);
  EXPECT_EQ(lire_fichier(page), "ancienne page");
  EXPECT_EQ(lire_fichier(copie), "ancienne copie");
  EXPECT_EQ(noms_dans(d.str()).size(), 2u) << "aucun temporaire ne reste";
}

// The temporary is made in the destination's own folder. Bytes written there by another program
// are kept, ajouter appends after them, and remplacer puts the whole file at the destination. The
// second block drops a temporary without calling remplacer: the temporary disappears and the
// destination keeps its earlier text. A missing folder is reported through erreur() as ENOENT.
TEST(FichierTemporaireRempli, RemplaceLaDestinationOuDisparait) {
  TempDir d;
  const std::string video = d / "web.mp4";
  ecrire_fichier(video, std::string("ancienne version"));
  {
    FichierTemporaire t(video);
    ASSERT_EQ(t.erreur(), 0);
    EXPECT_EQ(fs::path(t.chemin()).parent_path(), fs::path(video).parent_path());
    ecrire_fichier(t.chemin(), std::string("écrit par un autre programme, "));
    ASSERT_EQ(t.ajouter(octets("puis la marque")), 0);
    ASSERT_EQ(t.remplacer(), 0);
  }
  EXPECT_EQ(lire_fichier(video), "écrit par un autre programme, puis la marque");
  EXPECT_EQ(noms_dans(d.str()).size(), 1u);

  {
    // Given up: the destination stays as it was.
    const FichierTemporaire t(video);
    ASSERT_EQ(t.erreur(), 0);
    EXPECT_TRUE(fs::exists(t.chemin()));
  }
  EXPECT_EQ(lire_fichier(video), "écrit par un autre programme, puis la marque");
  EXPECT_EQ(noms_dans(d.str()).size(), 1u);

  const FichierTemporaire sans_dossier(d / "absent/web.mp4");
  EXPECT_EQ(sans_dossier.erreur(), ENOENT);
}

// A link put in place of the temporary after its creation makes ajouter fail with ELOOP, and the
// file the link points to keeps its contents.
TEST(FichierTemporaireRempli, NEcritJamaisAuTraversDUnLienPlanteASaPlace) {
  TempDir d;
  ecrire_fichier(d / "secret.txt", std::string("à garder"));
  FichierTemporaire t(d / "web.mp4");
  ASSERT_EQ(t.erreur(), 0);
  fs::remove(t.chemin());
  fs::create_symlink(d / "secret.txt", t.chemin());
  EXPECT_EQ(t.ajouter(octets("intrus")), ELOOP);
  EXPECT_EQ(lire_fichier(d / "secret.txt"), "à garder");
}

// The clean-up in a process of its own: the handlers stay with it. The child makes a
// temporary file, starts a program that could be filling it, says both and waits; SIGTERM
// must leave neither behind, and the process must still die of that signal.
TEST(NettoyageSignaux, SigtermRetireLeTemporaireEtArreteLEnfant) {
  // The forked child installs the signal clean-up, creates a temporary, and starts a sleep program
  // it registers with surveiller_enfant. It then sends the temporary's path and the program's pid,
  // one per line, and waits forever. It exits with 1 if the temporary failed or the pipe write
  // failed, and with 127 if exec failed.
  TempDir d;
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(tube[0]);
    installer_nettoyage_signaux();
    FichierTemporaire t(d / "web.mp4");
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    surveiller_enfant(enfant);
    const std::string message = t.chemin() + "\n" + std::to_string(enfant) + "\n";
    if (t.erreur() != 0 || ::write(tube[1], message.data(), message.size()) < 0) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(tube[1]);
  std::string recu;
  char tampon[512];
  // Reading stops at the second newline rather than at end of file, because the child never closes
  // its end of the pipe.
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) {
    recu.append(tampon, static_cast<std::size_t>(n));
    if (std::count(recu.begin(), recu.end(), '\n') == 2) break;
  }
  ::close(tube[0]);
  const std::size_t fin = recu.find('\n');
  ASSERT_NE(fin, std::string::npos) << recu;
  const std::string temporaire = recu.substr(0, fin);
  const pid_t enfant = std::stoi(recu.substr(fin + 1));
  EXPECT_TRUE(fs::exists(temporaire));

  // After SIGTERM, the child's status must show death by that signal, not a normal exit. Its
  // temporary must be gone, the folder empty, and the started program no longer running.
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int etat = 0;
  ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGTERM);
  EXPECT_FALSE(fs::exists(temporaire));
  EXPECT_TRUE(fs::is_empty(d.str()));
  EXPECT_EQ(::kill(enfant, 0), -1) << "le programme lancé est arrêté";
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace galerion
