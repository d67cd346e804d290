// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/generation_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "exif/empreinte_copie.h"
#include "generator/noms_photos.h"
#include "montage_realisation.h"
#include "temp_dir.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Montage's members (reglages, pool, journal, photos, web, programme, lancer) join a gtest
// fixture, so every TEST_F starts from a fresh set-up.
class Realisation : public ::testing::Test, public Montage {};

TEST_F(Realisation, FichiersSelonLeFormat) {
  // Per Option1 format: the files that must exist, the files that must not, and the widths asked
  // for the first photo. That is 640 for the page copy, 120 with frames and 160 without, and all
  // three for both formats together.
  struct Cas {
    int format;
    std::vector<const char*> presents, absents;
    std::vector<int> largeurs;
  } cas[] = {
      {k_format_cadres,
       {"back.gif", "jpeg/A.html", "minia", "frame1.html", "framec00.html", "framep.html",
        "index.html", "titre.dat"},
       {"mini", "page00.html", "page01.html", "son.wav", "diaporama.php"},
       {640, 120}},
      {k_format_sans_cadre,
       {"jpeg/B.html", "mini", "page00.html", "page01.html", "titre.dat"},
       {"minia", "frame1.html", "framec00.html", "framep.html", "index.html"},
       {640, 160}},
      {k_format_les_deux,
       {"jpeg/C.html", "mini", "minia", "page01.html", "framec00.html", "index.html"},
       {"page02.html"},
       {640, 160, 120}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.format);
    // Each format writes into its own empty site, so no file from another case can satisfy a
    // "present" check.
    TempDir site;
    reglages.Dir2 = site.str();
    reglages.Option1 = k.format;
    // The resizer fake and the journal are reset so tasks and counters count this case's run
    // alone.
    pool = FakePool{};
    journal = Journal{};
    const Bilan bilan = lancer();
    ASSERT_TRUE(bilan.reussi) << bilan.message;
    EXPECT_EQ(bilan.message, k_message_fin);
    for (const char* f : k.presents) EXPECT_TRUE(fs::exists(site / f)) << f;
    for (const char* f : k.absents) EXPECT_FALSE(fs::exists(site / f)) << f;
    ASSERT_EQ(pool.taches.size(), 3u);  // A.JPG, b.jpg, c.jpeg; not notes.txt
    EXPECT_EQ(pool.taches[0].source, photos.str() + "A.JPG");
    std::vector<int> largeurs;
    for (const auto& s : pool.taches[0].sorties) largeurs.push_back(s.largeur);
    EXPECT_EQ(largeurs, k.largeurs);
    // The first output of a task is the 640-pixel copy under the site's jpeg/ folder.
    EXPECT_EQ(pool.taches[0].sorties[0].destination, site.str() + "jpeg/A.JPG");
    // Progress counts pas_par_photo(format) steps for each of the three photos, and by the end
    // every step is done.
    EXPECT_EQ(journal.total, pas_par_photo(k.format) * 3);
    EXPECT_EQ(journal.fait, journal.total);
  }
}

TEST_F(Realisation, MessagesDansLOrdreEtPagesEnUtf8) {
  reglages.Option1 = k_format_les_deux;
  reglages.Option3 = k_son_wav;
  reglages.diaporama = true;
  reglages.Titre_album = "  Été 2026 — “mer” ";
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // Each marker must appear in this order; other messages may fall between them. The two
  // "miniatures" markers differ only by a trailing blank.
  const std::vector<std::string> reperes{
      "Création du répertoire JPEG", "Création du sous-répertoire mini",
      "création des pages miniatures ", "création des pages miniatures",
      "création fichier son ", "création cadre photo ", "création page index ",
      "création des pages photos ", "création page photo A.JPG", "création cadres diaporama ",
      "3", k_message_fin};
  // Each search starts where the previous marker was found, so a marker logged earlier does not
  // count.
  std::size_t pos = 0;
  for (const auto& r : reperes) {
    auto it = std::find(journal.messages.begin() + static_cast<long>(pos), journal.messages.end(), r);
    ASSERT_NE(it, journal.messages.end()) << "message manquant ou hors d'ordre : " << r;
    pos = static_cast<std::size_t>(it - journal.messages.begin());
  }
  // The title is trimmed and written as UTF-8. The page opens with the utf-8 meta, ends with CRLF,
  // and its only line feed is that last one, so it is a single line.
  const std::string page = lire_fichier(web / "page00.html");
  EXPECT_NE(page.find(">Été 2026 — “mer”<font"), std::string::npos);
  EXPECT_EQ(page.rfind("<html><head><meta charset=\"utf-8\">", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 2), "\r\n");
  EXPECT_EQ(page.find('\n'), page.size() - 1);
  // son.wav has exactly the bytes of the program's wav.don.
  EXPECT_EQ(lire_fichier(web / "son.wav"), "contenu de wav.don");
  const PageTemplates& t = page_templates();
  EXPECT_EQ(lire_fichier(web / "index.html"),
            t.jeu_cadres_entete + "Été 2026 — “mer”" + t.index_cadres + "\r\n");
  // titre.dat holds the count line, then one published name per line, each ended by CRLF.
  EXPECT_EQ(lire_fichier(web / "titre.dat"), " 3 \r\nA.JPG\r\nB.JPG\r\nC.JPEG\r\n");
}

TEST_F(Realisation, UnePhotoSansImageEstAbsenteDeToutesLesPages) {
  // pool.echouer makes the resizer fail for that source, and the photo is then left out of every
  // page.
  pool.echouer.insert(photos.str() + "b.jpg");
  reglages.Option1 = k_format_les_deux;
  reglages.diaporama = true;
  const Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_EQ(bilan.nb_photos, 3u);
  // The photo still counts in nb_photos but not in nb_publiees. The run reports failure yet writes
  // the rest of the site.
  EXPECT_EQ(bilan.nb_publiees, 2u);
  ASSERT_EQ(bilan.echecs.size(), 1u);
  EXPECT_NE(bilan.message.find("1 photo n'est pas dans le site : « b.jpg »"), std::string::npos)
      << bilan.message;
  EXPECT_EQ(journal.messages.back(), bilan.message);
  EXPECT_TRUE(fs::exists(web / "jpeg/C.html"));
  EXPECT_FALSE(fs::exists(web / "jpeg/B.html"));
  // Each of these files must be written and must hold neither B's image name nor its page name.
  for (const char* f : {"page01.html", "framec00.html", "framep.html", "titre.dat", "liste.dat"}) {
    const std::string texte = lire_fichier(web / f);
    EXPECT_FALSE(texte.empty()) << f;
    EXPECT_EQ(texte.find("B.JPG"), std::string::npos) << f;
    EXPECT_EQ(texte.find("B.html"), std::string::npos) << f;
  }
  EXPECT_EQ(lire_fichier(web / "titre.dat"), " 2 \r\nA.JPG\r\nC.JPEG\r\n");
  // The failed photo's steps are still counted, so progress reaches its total.
  EXPECT_EQ(journal.fait, journal.total);
}

// The end line names five of the photos left out and counts the others; the account
// (Bilan::echecs) keeps them all.
TEST(RealisationMessage, CinqPhotosAbsentesNommeesLesAutresComptees) {
  // A Montage built with its own list of nine photo names, seven of which fail below.
  Montage m({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg", "9.jpg"});
  for (const char* p : {"2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"}) {
    m.pool.echouer.insert(m.photos.str() + p);
  }
  const Bilan bilan = m.lancer();
  EXPECT_EQ(bilan.echecs.size(), 7u);
  // Only the first five failures in list order are named (2.jpg to 6.jpg), and 7.jpg is not.
  EXPECT_NE(bilan.message.find("7 photos ne sont pas dans le site : « 2.jpg »"), std::string::npos)
      << bilan.message;
  EXPECT_NE(bilan.message.find("« 6.jpg »"), std::string::npos) << bilan.message;
  EXPECT_EQ(bilan.message.find("« 7.jpg »"), std::string::npos) << bilan.message;
  // The message ends with the count of the failures left unnamed: 7 − 5 = 2.
  EXPECT_TRUE(bilan.message.ends_with(" ; et 2 autres")) << bilan.message;
}

TEST_F(Realisation, AucunePhotoPubliable) {
  // When every photo fails, the run ends with "Aucune photo" and writes no frameset page.
  for (const char* p : {"b.jpg", "A.JPG", "c.jpeg"}) pool.echouer.insert(photos.str() + p);
  const Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find("Aucune photo"), std::string::npos) << bilan.message;
  EXPECT_FALSE(fs::exists(web / "framep.html"));
}

TEST_F(Realisation, MauvaisesEntrees) {
  // Each case spoils one input of a fresh Montage. The run must fail with a message naming the
  // problem.
  struct Cas {
    const char* nom;
    std::function<void(Montage&)> preparer;
    const char* dans_message;
  } cas[] = {
      {"redimensionneur absent", [](Montage& r) { r.pool.demarrage_possible = false; },
       "Impossible de lancer le redimensionneur"},
      {"image de fond absente", [](Montage& r) { fs::remove(r.programme / "back/modele.gif"); },
       "modele.gif"},
      {"dossier de photos introuvable", [](Montage& r) { r.reglages.Dir1 = "/nulle/part/photos"; },
       "/nulle/part/photos"},
      {"dossier sans photo",
       [](Montage& r) {
         // A folder whose only file is not a photo or a video.
         fs::create_directories(r.programme / "vide");
         ecrire_fichier(r.programme / "vide/notes.txt", "x");
         r.reglages.Dir1 = r.programme / "vide";
       },
       "aucune photo ni aucune vidéo"},
      {"sortie introuvable", [](Montage& r) { r.reglages.Dir2 = "/nulle/part/site"; },
       "/nulle/part/site"},
      {"le site dans le dossier des photos",
       [](Montage& r) {
         // An output folder inside the photo folder is refused.
         fs::create_directories(r.photos / "site");
         r.reglages.Dir2 = r.photos / "site";
       },
       "à l'intérieur du dossier des photos"},
      {"un fichier à la place du dossier jpeg",
       [](Montage& r) { ecrire_fichier(r.web / "jpeg", "x"); }, "jpeg"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Montage r;
    k.preparer(r);
    const Bilan bilan = r.lancer();
    EXPECT_FALSE(bilan.reussi);
    EXPECT_NE(bilan.message.find(k.dans_message), std::string::npos) << bilan.message;
    // However the run stops, the journal records exactly one end, and the failure message is the
    // last one logged.
    EXPECT_EQ(r.journal.fins.size(), 1u);
    EXPECT_EQ(r.journal.messages.back(), bilan.message);
  }
}

TEST_F(Realisation, RefuseDEcrireLesCopiesDansLeDossierDesPhotos) {
  // Photos in SITE/jpeg: the 640-pixel copies would replace them.
  TempDir site;
  // The photo folder is the site's own jpeg/ folder, where the 640-pixel copies go.
  ecrire_fichier(site / "jpeg/photo.jpg", "original");
  reglages.Dir1 = site / "jpeg/";
  reglages.Dir2 = site.str();
  const Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find("originaux seraient remplacés"), std::string::npos);
  // The refusal comes before anything is written: the original is intact, there is no back.gif and
  // the resizer got no task.
  EXPECT_EQ(lire_fichier(site / "jpeg/photo.jpg"), "original");
  EXPECT_FALSE(fs::exists(site / "back.gif"));
  EXPECT_TRUE(pool.taches.empty());
}

TEST_F(Realisation, DesNomsQuiSeConfondentSontTousPublies) {
  // Per case: the files on disk, their expected published names and the number of renaming
  // warnings. Names that collide get _2, _3 before the first dot: vue.2.jpg becomes VUE_2.2.JPG.
  // Names from a.heif and a.hif come out as .JPG, and a.jpeg still collides on A.
  struct Cas {
    std::vector<const char*> fichiers;
    std::vector<std::string> noms;  // published names, in list order
    std::size_t avertissements;
  } cas[] = {
      {{"A.JPG", "a.jpg", "b.jpg"}, {"A.JPG", "A_2.JPG", "B.JPG"}, 1},
      {{"vue.1.jpg", "vue.2.jpg"}, {"VUE.1.JPG", "VUE_2.2.JPG"}, 1},
      // The list order is X.JPG, x.jpg, x_2.jpg: the third finds "X_2" taken.
      {{"x.jpg", "X.JPG", "x_2.jpg"}, {"X.JPG", "X_2.JPG", "X_2_2.JPG"}, 2},
      // A phone's HEIC and its JPEG export: both give IMG_0001.JPG.
      {{"IMG_0001.JPG", "IMG_0001.HEIC"}, {"IMG_0001.JPG", "IMG_0001_2.JPG"}, 1},
      {{"a.heif", "a.hif", "a.jpeg"}, {"A.JPG", "A_2.JPG", "A_3.JPEG"}, 2},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.noms.back());
    Montage m;
    // The fixture's three photos are removed so only the case's files are listed.
    for (const char* p : {"b.jpg", "A.JPG", "c.jpeg"}) fs::remove(m.photos / p);
    for (const char* f : k.fichiers) ecrire_fichier(m.photos / f, "x");
    m.reglages.diaporama = true;
    const Bilan bilan = m.lancer();
    ASSERT_TRUE(bilan.reussi) << bilan.message;
    EXPECT_EQ(bilan.nb_publiees, k.fichiers.size());
    ASSERT_EQ(m.pool.taches.size(), k.fichiers.size());
    std::set<std::string> pages;
    // Copies and pages follow the published names in list order.
    for (std::size_t i = 0; i < k.noms.size(); ++i) {
      EXPECT_EQ(m.pool.taches[i].sorties[0].destination, m.web.str() + "jpeg/" + k.noms[i]);
      // Page names go into a set, so two photos sharing a page would show as a smaller set.
      pages.insert(nom_page(k.noms[i]));
      EXPECT_TRUE(fs::exists(m.web / ("jpeg/" + nom_page(k.noms[i])))) << k.noms[i];
    }
    EXPECT_EQ(pages.size(), k.noms.size());
    std::string liste;
    for (const auto& n : k.noms) liste += n + "\r\n";
    // liste.dat lists the published names, each ended by CRLF.
    EXPECT_EQ(lire_fichier(m.web / "liste.dat"), liste);
    // One warning per renamed file: two where two names had to give way.
    ASSERT_EQ(m.journal.avertissements.size(), k.avertissements);
    // The warning names both files.
    EXPECT_NE(m.journal.avertissements[0].find(" » et « "), std::string::npos);
    // The first warning names the second published name, the first one renamed.
    EXPECT_NE(m.journal.avertissements[0].find(k.noms[1]), std::string::npos)
        << m.journal.avertissements[0];
  }
}

TEST_F(Realisation, ListesDuDiaporamaDeCetteRealisationSeulement) {
  // Copies left by an earlier run are not listed; names are percent-encoded and titles
  // escaped, so neither list holds markup; a name with a line break is left out of both.
  ecrire_fichier(web / "jpeg/Z.JPG", "x");
  // The name with a line break is published (its page exists) but kept out of both lists. The
  // fixture's three photos plus these three make the six published.
  for (const char* p : {"x<script>.jpg", "ligne\ncoupée.jpg", "50%.jpg"}) {
    ecrire_fichier(photos / p, "x");
  }
  reglages.diaporama = true;
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_EQ(bilan.nb_publiees, 6u);
  // In liste.dat "%" becomes %25 and "<" and ">" become %3C and %3E. titre.dat escapes them as
  // entities and counts five lines, not six. Z.JPG, from no photo of this run, is absent.
  EXPECT_EQ(lire_fichier(web / "liste.dat"),
            "50%25.JPG\r\nA.JPG\r\nB.JPG\r\nC.JPEG\r\nX%3CSCRIPT%3E.JPG\r\n");
  EXPECT_EQ(lire_fichier(web / "titre.dat"),
            " 5 \r\n50%.JPG\r\nA.JPG\r\nB.JPG\r\nC.JPEG\r\nX&lt;SCRIPT&gt;.JPG\r\n");
  // The name left out of the lists causes the single warning, which mentions the slideshow.
  ASSERT_EQ(journal.avertissements.size(), 1u);
  EXPECT_NE(journal.avertissements[0].find("diaporama"), std::string::npos);
  EXPECT_TRUE(fs::exists(web / "jpeg/LIGNE\nCOUPÉE.html"));
}

TEST_F(Realisation, VideosEtPartiesAnimeesDesLivePhotos) {
  // Told by their content: an MP4, a QuickTime film, and the motion part of A.JPG's Live
  // Photo (A.MOV), which is left out until asked for.
  const std::string mp4("\0\0\0\x14" "ftypisom\0\0\0\0isom", 20);
  const std::string qt("\0\0\0\024ftypqt  \0\0\0\0qt  \0\0\0\010moov", 28);
  ecrire_fichier(photos / "clip.mp4", mp4);
  ecrire_fichier(photos / "film.MOV", qt);
  // A.mov pairs with A.JPG by name, and it gets no task while videos_live is off.
  ecrire_fichier(photos / "A.mov", qt);
  ecrire_fichier(photos / "A.JPG", std::string("\xFF\xD8\xFF\xE0", 4));
  reglages.Option1 = k_format_les_deux;
  reglages.diaporama = true;
  Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // nb_photos counts A, b, c, clip and film. The motion part is counted apart in nb_live.
  EXPECT_EQ(bilan.nb_photos, 5u);
  EXPECT_EQ(bilan.nb_videos, 2u);
  EXPECT_EQ(bilan.nb_live, 1u);

  std::map<std::string, TacheImage> par_source;
  // Tasks are indexed by source file name, as their order is not checked here.
  for (const auto& t : pool.taches) par_source[fs::path(t.source).filename().string()] = t;
  EXPECT_EQ(par_source.count("A.mov"), 0u);
  EXPECT_TRUE(par_source.at("b.jpg").video.empty());
  const TacheImage& clip = par_source.at("clip.mp4");
  // A video's task also carries its copy under videos/, under the upper-cased name with .MP4.
  EXPECT_EQ(clip.video, web.str() + "videos/CLIP.MP4");
  // Three outputs: the 640-pixel poster without the play mark, and the 160 and 120 thumbnails with
  // it.
  ASSERT_EQ(clip.sorties.size(), 3u);
  // The poster for the page, the thumbnails marked.
  for (const auto& [largeur, marque] : {std::pair{640, false}, {160, true}, {120, true}}) {
    SCOPED_TRACE(largeur);
    const auto it = std::find_if(clip.sorties.begin(), clip.sorties.end(),
                                 [&](const SortieImage& x) { return x.largeur == largeur; });
    ASSERT_NE(it, clip.sorties.end());
    EXPECT_EQ(it->marque_lecture, marque);
  }
  for (const auto& x : par_source.at("b.jpg").sorties) EXPECT_FALSE(x.marque_lecture);
  EXPECT_TRUE(fs::is_directory(web / "videos"));

  const std::string page = lire_fichier(web / "jpeg/CLIP.html");
  EXPECT_NE(page.find("<video controls preload=\"metadata\" poster=\"../jpeg/CLIP.JPG\""),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<source src=\"../videos/CLIP.MP4\" type=\"video/mp4\">"), std::string::npos);
  // A video's page has no img element.
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_TRUE(fs::exists(web / "jpeg/FILM.html"));
  // The slideshow shows photos only; its two lists still go line for line.
  EXPECT_EQ(lire_fichier(web / "liste.dat"), "A.JPG\r\nB.JPG\r\nC.JPEG\r\n");
  // The count line in titre.dat matches the three lines of liste.dat.
  EXPECT_EQ(lire_fichier(web / "titre.dat"), " 3 \r\nA.JPG\r\nB.JPG\r\nC.JPEG\r\n");

  // Asked for, the motion part is a video of its own; its name gives way to the photo's.
  pool.taches.clear();
  // Only the tasks are cleared before the second run; the same site is written again.
  reglages.videos_live = true;
  bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_EQ(bilan.nb_live, 0u);
  EXPECT_EQ(bilan.nb_videos, 3u);
  // The motion part takes A_2 because the photo A.JPG keeps A, and its page points to
  // ../videos/A_2.MP4.
  EXPECT_TRUE(fs::exists(web / "jpeg/A_2.html"));
  EXPECT_NE(lire_fichier(web / "jpeg/A_2.html").find("../videos/A_2.MP4"), std::string::npos);
}

// Which items are videos follows the published list: a photo left out before a video does not
// shift the flags onto its neighbours.
TEST_F(Realisation, UnePhotoEcarteeAvantUneVideoLaisseSonLecteurALaVideo) {
  const std::string mp4(
      "\0\0\0\x14"
      "ftypisom\0\0\0\0isom",
      20);
  ecrire_fichier(photos / "clip.mp4", mp4);
  ecrire_fichier(photos / "d.jpg", "x");
  // b.jpg fails and comes before clip.mp4 in the list, so any shift in the video flags would put
  // the player on the wrong page.
  pool.echouer.insert(photos.str() + "b.jpg");
  reglages.Option1 = k_format_les_deux;
  // adaptatif adds a second page per item under adaptatif/ and the file adaptatif-diaporama.js.
  reglages.adaptatif = true;
  reglages.diaporama = true;
  const Bilan bilan = lancer();
  // Published: A, C, CLIP and D.
  EXPECT_EQ(bilan.nb_publiees, 4u);
  for (const char* video : {"jpeg/CLIP.html", "adaptatif/CLIP.html"}) {
    const std::string page = lire_fichier(web / video);
    EXPECT_NE(page.find("<source src=\"../videos/CLIP.MP4\""), std::string::npos) << video;
    EXPECT_EQ(page.find("<img"), std::string::npos) << video;
  }
  for (const char* photo : {"jpeg/A.html", "jpeg/C.html", "jpeg/D.html", "adaptatif/A.html",
                            "adaptatif/C.html", "adaptatif/D.html"}) {
    const std::string page = lire_fichier(web / photo);
    EXPECT_FALSE(page.empty()) << photo;
    EXPECT_EQ(page.find("<video"), std::string::npos) << photo;
  }
  EXPECT_EQ(lire_fichier(web / "liste.dat"), "A.JPG\r\nC.JPEG\r\nD.JPG\r\n");
  // The adaptive slideshow: one line per item, the video's alone marked.
  std::istringstream diaporama(lire_fichier(web / "adaptatif-diaporama.js"));
  int elements = 0;
  // Only lines containing "nom" are items. Each one holds "video": true exactly when it names
  // CLIP.
  for (std::string ligne; std::getline(diaporama, ligne);) {
    if (ligne.find("\"nom\"") == std::string::npos) continue;
    ++elements;
    EXPECT_EQ(ligne.find("CLIP") != std::string::npos,
              ligne.find("\"video\": true") != std::string::npos)
        << ligne;
  }
  // Four item lines: the four published items, the video among them.
  EXPECT_EQ(elements, 4);
}

TEST_F(Realisation, NomHorsUtf8PublieSousSonEquivalentUtf8) {
  ecrire_fichier(photos / "caf\xE9.jpg", "x");  // Latin-1 bytes on the disk
  reglages.diaporama = true;
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // Index 3 is this photo, after the fixture's three.
  ASSERT_EQ(pool.taches.size(), 4u);
  EXPECT_EQ(pool.taches[3].source, photos.str() + "caf\xE9.jpg");
  // The task reads the bytes as they are on disk, while the copy and the page use the UTF-8 name
  // in upper case.
  EXPECT_EQ(pool.taches[3].sorties[0].destination, web.str() + "jpeg/CAFÉ.JPG");
  EXPECT_TRUE(fs::exists(web / "jpeg/CAFÉ.html"));
  // liste.dat percent-encodes the UTF-8 bytes of the name.
  EXPECT_NE(lire_fichier(web / "liste.dat").find("CAF%C3%89.JPG"), std::string::npos);
  ASSERT_EQ(journal.avertissements.size(), 1u);
  // One warning gives the converted name in lower case.
  EXPECT_NE(journal.avertissements[0].find("« café.jpg »"), std::string::npos);
}

TEST_F(Realisation, NomTropLongEcarteLaSeulePhoto) {
  const std::string long_nom = std::string(251, 'n') + ".jpg";  // 255 bytes; its page, 256
  ecrire_fichier(photos / long_nom, "x");
  const Bilan bilan = lancer();
  EXPECT_FALSE(bilan.reussi);
  // Only the long name fails; the three other photos are published and progress still reaches its
  // total.
  ASSERT_EQ(bilan.echecs.size(), 1u);
  EXPECT_EQ(bilan.echecs[0].photo, photos.str() + long_nom);
  EXPECT_NE(bilan.message.find("système de fichiers"), std::string::npos) << bilan.message;
  EXPECT_EQ(bilan.nb_publiees, 3u);
  EXPECT_TRUE(fs::exists(web / "jpeg/C.html"));
  EXPECT_EQ(journal.fait, journal.total);
}

TEST_F(Realisation, CopiesAJourDecideesSansRedimensionneur) {
  reglages.Option1 = k_format_sans_cadre;
  // The stamps are built from the sources' stat results and the target width, so they match what
  // the run computes for the same files.
  struct stat st {};
  ASSERT_EQ(::stat((photos / "b.jpg").c_str(), &st), 0);
  const auto etat = cresizer::etat_fichier(st);
  // Both of B's copies are complete and carry matching stamps.
  ecrire_fichier(web / "jpeg/B.JPG", copie_tamponnee(cresizer::commentaire_sortie(etat, 640)));
  ecrire_fichier(web / "mini/B.JPG", copie_tamponnee(cresizer::commentaire_sortie(etat, 160)));
  // The same stamp but cut short: made again.
  ASSERT_EQ(::stat((photos / "c.jpeg").c_str(), &st), 0);
  const auto etat_c = cresizer::etat_fichier(st);
  // C's 640 copy is cut short, but its 160 copy is complete.
  ecrire_fichier(web / "jpeg/C.JPEG", copie_tamponnee(cresizer::commentaire_sortie(etat_c, 640), false));
  ecrire_fichier(web / "mini/C.JPEG", copie_tamponnee(cresizer::commentaire_sortie(etat_c, 160)));
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // A has no copy and gets every width. C is redone at 640 alone, and B, which gets no task, still
  // has its page written.
  ASSERT_EQ(pool.taches.size(), 2u);  // A.JPG whole, C.JPEG at 640 only; nothing for B
  EXPECT_EQ(pool.taches[0].source, photos.str() + "A.JPG");
  EXPECT_EQ(pool.taches[1].source, photos.str() + "c.jpeg");
  ASSERT_EQ(pool.taches[1].sorties.size(), 1u);
  EXPECT_EQ(pool.taches[1].sorties[0].largeur, 640);
  EXPECT_TRUE(fs::exists(web / "jpeg/B.html"));
  EXPECT_EQ(journal.fait, journal.total);
}

TEST_F(Realisation, RetireLesCopiesDesPhotosEnleveesEtRienDAutre) {
  // A stamped copy, as the resizer leaves it.
  const std::string tampon = copie_tamponnee("cresizer v1 l640 0123456789abcdef");
  // OTEE is in no photo of the run. Its stamped copies go, and so do its pages in jpeg/ and
  // adaptatif/.
  for (const char* f : {"jpeg/OTEE.JPG", "minia/OTEE.JPG", "mini/OTEE.JPG", "grand/OTEE.JPG",
                        "jpeg/A.JPG"}) {
    ecrire_fichier(web / f, tampon);
  }
  ecrire_fichier(web / "jpeg/OTEE.html", "page d'une photo ôtée");
  ecrire_fichier(web / "adaptatif/OTEE.html", "sa vue adaptative");
  ecrire_fichier(web / "adaptatif/MIENNE.html", "une page à moi");
  ecrire_fichier(web / "jpeg/MIENNE.JPG", "\xFF\xD8 une image à moi");
  ecrire_fichier(web / "jpeg/MIENNE.html", "ma page");
  ecrire_fichier(web / "jpeg/notes.txt", "mes notes");
  // Leftovers named .galerion- or .cresizer- followed by six characters are removed.
  ecrire_fichier(web / ".galerion-Ab12Cd", "reste d'une réalisation tuée");
  ecrire_fichier(web / "jpeg/.cresizer-xY34zW", "idem");
  // Seven characters after the prefix: kept.
  ecrire_fichier(web / "jpeg/.cresizer-long123", "pas le motif");
  ecrire_fichier(web / "jpeg/.galerion-Zz99zz", "idem");
  ASSERT_TRUE(lancer().reussi);
  for (const char* f : {"jpeg/OTEE.JPG", "minia/OTEE.JPG", "mini/OTEE.JPG", "jpeg/OTEE.html",
                        "grand/OTEE.JPG", "adaptatif/OTEE.html", ".galerion-Ab12Cd", "jpeg/.cresizer-xY34zW", "jpeg/.galerion-Zz99zz"}) {
    EXPECT_FALSE(fs::exists(web / f)) << f;
  }
  // Kept: the unstamped image, pages and notes with no stamped copy, and the page of a current
  // photo.
  for (const char* f : {"jpeg/MIENNE.JPG", "jpeg/MIENNE.html", "jpeg/notes.txt",
                        "jpeg/.cresizer-long123", "jpeg/A.html", "adaptatif/MIENNE.html"}) {
    EXPECT_TRUE(fs::exists(web / f)) << f;
  }
}

TEST_F(Realisation, UnePageInchangeeResteEnPlaceUnePageChangeeEstRemplacee) {
  // The second run changes the title size only.
  ASSERT_TRUE(lancer().reussi);
  struct stat avant {}, titre_avant {};
  ASSERT_EQ(::stat((web / "jpeg/A.html").c_str(), &avant), 0);
  ASSERT_EQ(::stat((web / "frame1.html").c_str(), &titre_avant), 0);
  // The banner's title size shows on the banner alone (the album title is on every page).
  reglages.couleurs.taille_titre = "3";
  ASSERT_TRUE(lancer().reussi);
  struct stat apres {}, titre_apres {};
  ASSERT_EQ(::stat((web / "jpeg/A.html").c_str(), &apres), 0);
  ASSERT_EQ(::stat((web / "frame1.html").c_str(), &titre_apres), 0);
  // Same inode: the unchanged page was left in place.
  EXPECT_EQ(apres.st_ino, avant.st_ino);              // same bytes: not rewritten
  // New inode: the changed banner was written as a new file, not over the old one.
  EXPECT_NE(titre_apres.st_ino, titre_avant.st_ino);  // the banner changed: a new file
  // taille_titre "3" is written as size=" 3".
  EXPECT_NE(lire_fichier(web / "frame1.html").find("<font size=\" 3\" >"), std::string::npos);
}

TEST_F(Realisation, LesLiensPlantesSontRemplacesJamaisSuivis) {
  TempDir dehors;
  ecrire_fichier(dehors / "secret.txt", "à garder");
  ecrire_fichier(photos / "original.jpg", "photo d'origine");
  reglages.Option1 = k_format_les_deux;
  reglages.Option3 = k_son_mp3;
  reglages.diaporama = true;
  // Every output name is made a symbolic link beforehand, alternating between a photo and a file
  // outside the site.
  const char* noms[] = {"back.gif", "index.html", "son.mp3", "diaporama.html", "diaporama.php",
                        "tour.html", "titre.dat", "liste.dat", "page00.html", "page01.html",
                        "frame1.html", "framep.html", "framec00.html", "jpeg/A.html"};
  // accord.remplacer allows existing files to be replaced.
  accord.remplacer = true;
  fs::create_directories(web / "jpeg");
  for (std::size_t i = 0; i < std::size(noms); ++i) {
    fs::create_symlink(i % 2 == 0 ? photos / "original.jpg" : dehors / "secret.txt", web / noms[i]);
  }
  const Bilan bilan = lancer();
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // Neither target changed, so the links were replaced, not written through.
  EXPECT_EQ(lire_fichier(photos / "original.jpg"), "photo d'origine");
  EXPECT_EQ(lire_fichier(dehors / "secret.txt"), "à garder");
  // Each name is now a regular file of its own.
  for (const char* n : noms) {
    EXPECT_FALSE(fs::is_symlink(web / n)) << n;
    EXPECT_TRUE(fs::is_regular_file(web / n)) << n;
  }
}

TEST_F(Realisation, UnLienALaPlaceDUnDossierDuSiteEstRemplace) {
  TempDir dehors;
  // The site's jpeg folder is a link to a directory outside the site.
  fs::create_directory_symlink(dehors.str(), web / "jpeg");
  ASSERT_TRUE(lancer().reussi);
  EXPECT_FALSE(fs::is_symlink(web / "jpeg"));
  // The link is replaced by a real folder and its target stays empty.
  EXPECT_TRUE(fs::is_empty(dehors.str()));
}

TEST_F(Realisation, FondEtSonVerifiesAvantDEcrire) {
  TempDir d;
  ecrire_fichier(d / "texte.gif", "root:x:0:0");
  fs::create_directory(d / "dossier.gif");
  // A FIFO is not a regular file, which is what the checks of background and sound must catch.
  ASSERT_EQ(::mkfifo((d / "tube.gif").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((d / "tube.wav").c_str(), 0600), 0);
  // Each case spoils the background or the sound file; in the sound cases one comma-separated
  // expression sets both the sound kind and its file. The run must fail before writing anything,
  // so the site stays empty.
  struct Cas {
    const char* nom;
    std::function<void(AlbumSettings&)> regler;
    const char* attendu;
  } cas[] = {
      {"pas un GIF", [&](AlbumSettings& r) { r.couleurs.fichier_fond = d / "texte.gif"; },
       "ce n'est pas une image GIF"},
      {"pas .gif", [&](AlbumSettings& r) { r.couleurs.fichier_fond = "/etc/passwd"; },
       "ce n'est pas un fichier .gif"},
      {"dossier", [&](AlbumSettings& r) { r.couleurs.fichier_fond = d / "dossier.gif"; },
       "c'est un dossier"},
      {"tube", [&](AlbumSettings& r) { r.couleurs.fichier_fond = d / "tube.gif"; },
       "pas un fichier ordinaire"},
      {"son tube",
       [&](AlbumSettings& r) { r.Option3 = k_son_wav, r.couleurs.fichier_wav = d / "tube.wav"; },
       "pas un fichier ordinaire"},
      {"son dossier",
       [&](AlbumSettings& r) { r.Option3 = k_son_wav, r.couleurs.fichier_wav = d.str(); },
       "c'est un dossier"},
      {"son absent",
       [&](AlbumSettings& r) { r.Option3 = k_son_mid, r.couleurs.fichier_mid = d / "non.mid"; },
       "non.mid"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Montage m;
    k.regler(m.reglages);
    const Bilan bilan = m.lancer();
    EXPECT_FALSE(bilan.reussi);
    EXPECT_NE(bilan.message.find(k.attendu), std::string::npos) << bilan.message;
    EXPECT_TRUE(fs::is_empty(m.web.str())) << "rien n'est écrit";
  }
}

TEST_F(Realisation, UneSecondeRealisationSimultaneeEstRefusee) {
  // An exclusive flock held on the site folder is what another run in progress would hold.
  const int fd = ::open(web.str().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as a run under way holds it
  // The run is refused and the site stays empty.
  const Bilan bilan = lancer();
  ::close(fd);
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find("Une autre réalisation"), std::string::npos) << bilan.message;
  EXPECT_TRUE(fs::is_empty(web.str()));
  // After this test's lock is released a run succeeds, so the refused run left no lock behind.
  EXPECT_TRUE(lancer().reussi) << "le verrou ne reste pas";
}

TEST_F(Realisation, ArretDemandeAvantDEcrire) {
  // A GenerationRun built directly from the fixture's settings, program folder, journal and
  // resizer pool.
  GenerationRun run(reglages, programme.str(), journal, pool);
  // Asked to stop before executer, the run ends reporting "interrompue".
  run.demander_arret();
  const Bilan bilan = run.executer();
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find("interrompue"), std::string::npos);
}

}  // namespace
}  // namespace galerion
