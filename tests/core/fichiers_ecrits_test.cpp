// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/fichiers_ecrits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>

#include "generator/dossier_site.h"
#include "montage_realisation.h"
#include "temp_dir.h"
#include "exif/empreinte_copie.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Every file and link under a folder, relative to it, the site's record left out.
std::set<std::string> contenu(const std::string& dossier) {
  // recursive_directory_iterator does not enter linked folders by default. Skipping only real
  // directories keeps each link, even one to a folder, as an entry of its own. Paths are made
  // relative in generic form to match the record's names.
  std::set<std::string> f;
  for (auto it = fs::recursive_directory_iterator(dossier);
       it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && !it->is_symlink()) continue;
    const std::string relatif = fs::path(it->path()).lexically_relative(dossier).generic_string();
    if (relatif != k_registre_site) f.insert(relatif);
  }
  return f;
}

// Montage supplies the web and photos folders, reglages, pool, accord and lancer() used below.
class FichiersDuProprietaire : public ::testing::Test, public Montage {};

// Four runs on one folder. The first, with no agreement, fails and writes nothing: no record and
// no resizer jobs. index.html is listed for replacing and notes.txt as foreign. The second allows
// a busy folder, so the foreign list empties, but without remplacer the owner's index.html still
// blocks the run. The third agrees to both. The fourth resets accord and still succeeds, because
// the folder is now the program's own, videos folder included.
TEST_F(FichiersDuProprietaire, NommesAvantToutEtRemplacesSeulementAvecAccord) {
  ecrire_fichier(web / "index.html", "mon propre index");
  ecrire_fichier(web / "notes.txt", "mes notes");

  // The window's first try: nothing agreed, nothing written.
  Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_EQ(bilan.a_remplacer, std::vector<std::string>{"index.html"});
  EXPECT_EQ(bilan.etrangers, std::vector<std::string>{"notes.txt"});
  EXPECT_NE(
      bilan.message.find("remplacerait un fichier que Galerion n'a pas écrit : « index.html »"),
      std::string::npos)
      << bilan.message;
  EXPECT_EQ(contenu(web.str()), (std::set<std::string>{"index.html", "notes.txt"}));
  EXPECT_FALSE(fs::exists(web / k_registre_site));
  EXPECT_TRUE(pool.taches.empty());
  const std::string question = question_accord_dossier(web.str(), bilan);
  EXPECT_NE(question.find("remplacerait ce fichier : « index.html »"), std::string::npos)
      << question;
  EXPECT_NE(question.find("à côté de : « notes.txt »"), std::string::npos) << question;

  // The command line's word: a first site beside other files, but no replacing.
  accord = {.remplacer = false, .dossier_occupe = true};
  bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_EQ(bilan.a_remplacer, std::vector<std::string>{"index.html"});
  EXPECT_TRUE(bilan.etrangers.empty());
  EXPECT_EQ(lire_fichier(web / "index.html"), "mon propre index");

  // Agreed: replaced; the rest stays as it was.
  accord = {.remplacer = true, .dossier_occupe = true};
  bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_NE(lire_fichier(web / "index.html"), "mon propre index");
  EXPECT_EQ(lire_fichier(web / "notes.txt"), "mes notes");

  // The program's own site now: a re-run asks nothing, its videos folder included.
  fs::create_directories(web / "videos");
  accord = {};
  bilan = lancer();
  EXPECT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_EQ(question_accord_dossier(web.str(), bilan), "");
}

TEST_F(FichiersDuProprietaire, CeQuiDemandeAccordDansUnDossierNeuf) {
  struct stat st {};
  ASSERT_EQ(::stat((photos / "A.JPG").c_str(), &st), 0);
  // Builds a copy stamped with the comment the resizer would give A.JPG at width 640, so it passes
  // for one of the program's own copies.
  const std::string copie =
      copie_tamponnee(cresizer::commentaire_sortie(cresizer::etat_fichier(st), 640));
  const struct {
    const char* cas;
    std::function<void(const TempDir&)> preparer;
    std::vector<std::string> a_remplacer, etrangers;
  } cas[] = {
      {"dossier vide", [](const TempDir&) {}, {}, {}},
      {"une copie à moi à la place d'une copie",
       [](const TempDir& w) { ecrire_fichier(w / "jpeg/A.JPG", "\xFF\xD8 ma photo"); },
       {"jpeg/A.JPG"},
       {}},
      {"une page à moi à la place d'une page",
       [](const TempDir& w) { ecrire_fichier(w / "jpeg/B.html", "ma page"); },
       {"jpeg/B.html"},
       {}},
      {"un lien planté",
       [](const TempDir& w) { fs::create_symlink("/etc/passwd", w / "framep.html"); },
       {"framep.html"},
       {}},
      {"un nom du programme que cette réalisation n'écrit pas",
       [](const TempDir& w) { ecrire_fichier(w / "page09.html", "à moi"); },
       {},
       {}},
      {"un site d'avant le registre",
       [&copie](const TempDir& w) {
         ecrire_fichier(w / "jpeg/A.JPG", copie);
         ecrire_fichier(w / "jpeg/A.html", "page écrite par une version d'avant");
         ecrire_fichier(w / "index.html", "idem");
       },
       {},
       {}},
      {"des dossiers et fichiers à moi",
       [](const TempDir& w) {
         ecrire_fichier(w / "vacances/x.txt", "");
         ecrire_fichier(w / ".htaccess", "");
       },
       {},
       {".htaccess", "vacances"}},
  };
  // A run succeeds only when nothing is to be replaced and nothing is foreign. When it is refused,
  // the folder's contents must stay exactly as prepared. The cases show that an owner's file or a
  // link at a name this run writes must be replaced. A program-shaped name this run does not
  // write, such as page09.html, is neither replaced nor foreign. Pages beside a stamped copy are
  // taken as an earlier site.
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    TempDir site;
    k.preparer(site);
    const std::set<std::string> avant = contenu(site.str());
    reglages.Dir2 = site.str();
    // A fresh pool, so jobs recorded in an earlier case are not counted again.
    pool = FakePool{};
    const Bilan bilan = lancer();
    EXPECT_EQ(bilan.a_remplacer, k.a_remplacer);
    EXPECT_EQ(bilan.etrangers, k.etrangers);
    EXPECT_EQ(bilan.reussi, k.a_remplacer.empty() && k.etrangers.empty()) << bilan.message;
    if (!bilan.reussi) {
      EXPECT_EQ(contenu(site.str()), avant);
    }
  }
}

// Under each mix of settings, the record must list exactly the files that reached disk plus every
// destination and web video sent to the resizer, since the fake pool writes nothing.
TEST(FichiersPrevus, SontCeuxQueLaRealisationEcrit) {
  const struct {
    const char* cas;
    std::function<void(AlbumSettings&)> regler;
  } cas[] = {
      {"cadres, son, diaporama",
       [](AlbumSettings& r) {
         r.Option1 = k_format_cadres;
         r.Option3 = k_son_mp3;
         r.diaporama = true;
       }},
      {"sans cadre, sans fond",
       [](AlbumSettings& r) {
         r.Option1 = k_format_sans_cadre;
         r.couleurs.fond_image = false;
       }},
      {"les deux, un seul cadre, minuscules",
       [](AlbumSettings& r) {
         r.Option1 = k_format_les_deux;
         r.Check7 = true;
         r.Check3 = r.Check4 = false;
       }},
      {"adaptatif seul", [](AlbumSettings& r) { r.adaptatif = r.adaptatif_seul = true; }},
      {"cadres et adaptatif, 5 par cadre",
       [](AlbumSettings& r) {
         r.adaptatif = true;
         r.Text5 = "5";
       }},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    // Nine photos and a video: two pages of eight, several choice frames.
    Montage m({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.JPG",
               "clip.mp4"});
    k.regler(m.reglages);
    const Bilan bilan = m.lancer();
    ASSERT_TRUE(bilan.reussi) << bilan.message;
    // What reached the disk, and what the resizer was asked to write.
    std::set<std::string> ecrits = contenu(m.web.str());
    for (const auto& t : m.pool.taches) {
      // Cuts the web folder's prefix so the names take the relative form contenu uses.
      for (const auto& s : t.sorties) ecrits.insert(s.destination.substr(m.web.str().size()));
      if (!t.video.empty()) ecrits.insert(t.video.substr(m.web.str().size()));
    }
    EXPECT_EQ(lire_registre_site(m.web.str()), ecrits);
  }
}

// The first run, with default settings, writes back.gif. Switching to colours, while adding
// frames, a slide show and the adaptive pages, must remove it and leave no html, php or css file
// naming it. A back.gif already in a new folder is not in that folder's record, so it stays.
TEST_F(FichiersDuProprietaire, LeFondDuProgrammePartQuandAucuneImageNEstChoisie) {
  ASSERT_TRUE(lancer().reussi);
  ASSERT_TRUE(fs::exists(web / "back.gif"));
  // Colours after an image: the image goes, and no page still asks for it.
  reglages.couleurs.fond_image = false;
  reglages.Option1 = k_format_les_deux;
  reglages.diaporama = true;
  reglages.adaptatif = true;
  ASSERT_TRUE(lancer().reussi);
  EXPECT_FALSE(fs::exists(web / "back.gif"));
  for (const auto& f : contenu(web.str())) {
    if (f.ends_with(".html") || f.ends_with(".php") || f.ends_with(".css")) {
      EXPECT_EQ(lire_fichier(web / f).find("back.gif"), std::string::npos) << f;
    }
  }

  // The owner's own back.gif is never the program's to take away.
  TempDir autre;
  ecrire_fichier(autre / "back.gif", "GIF89a le mien");
  reglages.Dir2 = autre.str();
  ASSERT_TRUE(lancer().reussi);
  EXPECT_EQ(lire_fichier(autre / "back.gif"), "GIF89a le mien");
}

// Names with accents, a newline, a carriage return, '%' and a literal "%41" must come back
// unchanged. Any escaping in the record must therefore escape '%' itself and not split names on
// line ends. A missing folder reads as an empty set.
TEST(RegistreSite, GardeTousLesNomsQueLeSystemeAdmet) {
  TempDir site;
  const std::set<std::string> chemins{"index.html",    "jpeg/ÉTÉ.JPG",  "jpeg/A\nB.JPG",
                                      "jpeg/100%.JPG", "jpeg/C\r.html", "jpeg/%41.JPG"};
  ASSERT_TRUE(ecrire_registre_site(site.str(), chemins).ok());
  EXPECT_EQ(lire_registre_site(site.str()), chemins);
  EXPECT_TRUE(lire_registre_site(site / "absent/").empty());
}

}  // namespace
}  // namespace galerion
