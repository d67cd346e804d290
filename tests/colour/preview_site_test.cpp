// SPDX-License-Identifier: GPL-3.0-or-later
// The colour editor's sample site: the three pages byte for byte, where they are written,
// and the user's own folder when the program folder cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "commun/texte.h"
#include "generator/page_templates.h"
#include "generator/site_apercu.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

using test::ecrire_fichier;
using test::lire_fichier;

// Builds the scheme every test here uses: background FFC0C0, text 404040 and title size " 3" with
// its leading space, which the expected pages reproduce literally.
ColourScheme schema_essai() {
  ColourScheme s;
  s.couleur_fond_html = "FFC0C0";
  s.couleur_texte_html = "404040";
  s.taille_titre = " 3";
  s.fond_image = true;  // the preview never uses the background image
  return s;
}

// The title is passed with a leading space, but the expected pages below hold it without that
// space.
const char* const k_titre = " Mes dernières vacances";

TEST(PagesApercu, BandeauAvecEtSansRetourIndex) {
  const PageTemplates& t = page_templates();
  for (bool retour : {false, true}) {
    SCOPED_TRACE(retour ? "Check1 coché" : "Check1 décoché");
    // The banner is assembled from the template pieces in order. Only the centred paragraph
    // between the table and the title depends on retour, so the two expected strings differ by
    // exactly that piece.
    const std::string attendu =
        t.bandeau_entete + "Mes dernières vacances" + t.bandeau_entete_fin + t.bandeau_corps +
        "FFC0C0" + t.bandeau_table + (retour ? R"( <p align="center"></td>)" : "") +
        t.bandeau_titre_taille + " 3" + t.fin_attribut + t.titre_couleur_ouvre + "404040>" +
        "Mes dernières vacances" + t.bandeau_titre_ferme + t.bandeau_fin;
    const PagesApercu p = pages_apercu(k_titre, schema_essai(), retour);
    EXPECT_EQ(p.frame1, attendu);
    EXPECT_NE(p.frame1.find(R"(<body  bgcolor="#FFC0C0">)"), std::string::npos);
    EXPECT_NE(p.frame1.find(R"(<font size=" 3" > )"), std::string::npos);
    // fond_image is true in the scheme, yet the banner must not refer to back.gif.
    EXPECT_EQ(p.frame1.find("back.gif"), std::string::npos);
  }
}

TEST(PagesApercu, CadreDeChoixEtPagePhoto) {
  const PagesApercu p = pages_apercu(k_titre, schema_essai(), true);
  const std::string choix =
      R"(<html><head><meta http-equiv="Content-Type"content="text/html; charset=utf-8">)"
      R"(<meta name="generator" content="Galerion">)"
      R"(<title>choix – Mes dernières vacances</title><base target="present"></head><body  bgcolor="#FFC0C0">)"
      R"(<table border="0" cellpadding="0" cellspacing="0" width="175" style="border-collapse: collapse" bordercolor="#111111">)"
      "\r\n"
      R"( <tr> <td><p align="center"><a target= "choix"  ></a> </td>    </tr>)"
      "\r\n"
      R"(    <tr>        <td width="177"><center>   <img border="2" src= "minia/MMGP0070.JPG" hspace="2" vspace="2"  ></a></td>    </tr>)"
      "\r\n"
      R"( <tr> <td><p align="center"><a target= "choix"  ></a></td>    </tr>)"
      "\r\n"
      R"(    </table></body></html>)";
  EXPECT_EQ(p.framec00, choix);
  EXPECT_EQ(
      p.photo,
      R"(<html><head><meta charset="utf-8"><meta name="generator" content="Galerion">)"
      R"(<title>IMGP0070.JPG – Mes dernières vacances</title></head><body   bgcolor="#FFC0C0"><center>)"
      R"(IMGP0070.JPG<p><img SRC="IMGP0070.JPG "  ><br></center></body></html>)");
}

class EcritureApercu : public ::testing::Test {
 protected:
  // prog_ receives a web-test site with an index, a thumbnail and a photo. cache_ is opened to
  // everyone so the child that drops to another user can create its fallback folder under it.
  void SetUp() override {
    // The copy run as another user below must reach into it.
    fs::permissions(racine_, fs::perms(0755));
    prog_ = racine_ / "prog";
    ecrire_fichier(prog_ / "web-test/index.html", "<html>cadres</html>");
    ecrire_fichier(prog_ / "web-test/minia/MMGP0070.JPG", "miniature");
    ecrire_fichier(prog_ / "web-test/JPEG/IMGP0070.JPG", "photo");
    cache_ = racine_ / "cache";
    fs::create_directories(cache_);
    fs::permissions(cache_, fs::perms(0777));
  }

  // The three pages as the disk must hold them.
  void verifier_pages(const fs::path& dossier) {
    const PagesApercu p = pages_apercu(k_titre, schema_essai(), false);
    // Each page is expected on disk exactly as pages_apercu returns it, followed by a CRLF.
    EXPECT_EQ(lire_fichier(dossier / "frame1.html"), p.frame1 + "\r\n");
    EXPECT_EQ(lire_fichier(dossier / "framec00.html"), p.framec00 + "\r\n");
    EXPECT_EQ(lire_fichier(dossier / "JPEG/IMGP0070.html"), p.photo + "\r\n");
  }

  const test::DossierTemporaire dossier_;
  const fs::path& racine_ = dossier_.chemin();
  fs::path prog_;
  fs::path cache_;
};

TEST_F(EcritureApercu, DansLeDossierDuProgramme) {
  const auto r =
      ecrire_apercu(prog_.string() + "/", cache_.string(), k_titre, schema_essai(), false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->dossier, prog_.string() + "/web-test/");
  EXPECT_EQ(r->index_html, prog_.string() + "/web-test/index.html");
  verifier_pages(prog_ / "web-test");
  // The title is written in UTF-8, as every page of the site.
  EXPECT_NE(lire_fichier(prog_ / "web-test/frame1.html").find("derni\xC3\xA8res"),
            std::string::npos);
  // Writing into the program folder must leave the fallback cache folder untouched.
  EXPECT_TRUE(fs::is_empty(cache_));
}

TEST_F(EcritureApercu, DossierDuProgrammeEnLectureSeule) {
  // Every entry is made read-only (0555 for folders, 0444 for files), and then prog_ itself, so no
  // new file can be created anywhere in the program tree.
  for (const auto& e : fs::recursive_directory_iterator(prog_)) {
    fs::permissions(e.path(), e.is_directory() ? fs::perms(0555) : fs::perms(0444));
  }
  fs::permissions(prog_, fs::perms(0555));

  // An installed program runs as an ordinary user; root would write anywhere, so the
  // writing is done by a child that gives its rights up.
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(tube[0]);
    // When the test runs as root, the child switches to group and user 65534 before writing, since
    // root ignores permission bits. Exit status 3 means that switch failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const auto r = ecrire_apercu(prog_.string() + "/", cache_.string() + "/galerion/web-test/",
                                 k_titre, schema_essai(), false);
    const std::string reponse = r ? r->index_html : r.error();
    // The child sends back the index path or the error text through the pipe, and its exit status
    // tells which one it sent. Status 4 means the pipe write failed.
    if (write(tube[1], reponse.data(), reponse.size()) < 0) _exit(4);
    _exit(r ? 0 : 1);
  }
  close(tube[1]);
  std::string reponse;
  char tampon[512];
  // Reads until end of file, which comes once the child exits and its end closes. The parent
  // closed its own write end first; otherwise read would never see the end.
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) {
    reponse.append(tampon, static_cast<std::size_t>(n));
  }
  close(tube[0]);
  int etat = 0;
  ASSERT_EQ(waitpid(pid, &etat, 0), pid);
  ASSERT_TRUE(WIFEXITED(etat));
  // A nonzero status prints what the child sent, which is the error text when ecrire_apercu
  // failed.
  ASSERT_EQ(WEXITSTATUS(etat), 0) << reponse;

  const fs::path secours = cache_ / "galerion/web-test";
  // With the program folder read-only, the result points into the given cache folder. The existing
  // index, thumbnail and photo have been copied there beside the three new pages, and the program
  // folder gets no frame1.html.
  EXPECT_EQ(reponse, secours.string() + "/index.html");
  verifier_pages(secours);
  EXPECT_EQ(lire_fichier(secours / "index.html"), "<html>cadres</html>");
  EXPECT_EQ(lire_fichier(secours / "minia/MMGP0070.JPG"), "miniature");
  EXPECT_EQ(lire_fichier(secours / "JPEG/IMGP0070.JPG"), "photo");
  EXPECT_FALSE(fs::exists(prog_ / "web-test/frame1.html"));
}

TEST_F(EcritureApercu, AucunDossierNePeutLeRecevoir) {
  // A file where a folder should be stops even root.
  fs::remove_all(prog_ / "web-test");
  ecrire_fichier(prog_ / "web-test", "pas un dossier");
  ecrire_fichier(racine_ / "bouchon", "pas un dossier");
  const auto r = ecrire_apercu(prog_.string() + "/", (racine_ / "bouchon/web-test").string(),
                               k_titre, schema_essai(), false);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find(prog_.string() + "/web-test/"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find((racine_ / "bouchon").string()), std::string::npos) << r.error();
  EXPECT_EQ(lire_fichier(prog_ / "web-test"), "pas un dossier");
}

TEST_F(EcritureApercu, SansIndexRienAOuvrir) {
  fs::remove_all(prog_ / "web-test");
  // The program path has no trailing slash and no web-test exists. The pages are still written
  // under prog_/web-test, but index_html is empty because there is no index to open.
  const auto r = ecrire_apercu(prog_.string(), cache_.string(), k_titre, schema_essai(), false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->index_html, "");
  verifier_pages(prog_ / "web-test");
}

// Saves a variable's value when built. When destroyed, it restores that value, or unsets the
// variable if it had none, so the test below can change HOME and XDG_CACHE_HOME freely.
class Environnement {
 public:
  explicit Environnement(const char* nom) : nom_(nom) {
    if (const char* v = std::getenv(nom)) avant_ = v;
  }
  ~Environnement() {
    if (avant_) {
      setenv(nom_, avant_->c_str(), 1);
    } else {
      unsetenv(nom_);
    }
  }

 private:
  const char* nom_;
  std::optional<std::string> avant_;
};

TEST(DossierApercuUtilisateur, CacheXdgPuisDossierPersonnel) {
  Environnement cache("XDG_CACHE_HOME");
  Environnement maison("HOME");
  setenv("HOME", "/home/anne", 1);

  setenv("XDG_CACHE_HOME", "/var/cache/anne", 1);
  // An absolute XDG_CACHE_HOME is used as is. A relative or missing one falls back to HOME plus
  // /.cache, and with no HOME either the result has no value.
  EXPECT_EQ(dossier_apercu_utilisateur().value(), "/var/cache/anne/galerion/web-test/");
  setenv("XDG_CACHE_HOME", "relatif", 1);  // only an absolute path counts
  EXPECT_EQ(dossier_apercu_utilisateur().value(), "/home/anne/.cache/galerion/web-test/");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(dossier_apercu_utilisateur().value(), "/home/anne/.cache/galerion/web-test/");
  unsetenv("HOME");
  EXPECT_FALSE(dossier_apercu_utilisateur());
}

}  // namespace
}  // namespace galerion
