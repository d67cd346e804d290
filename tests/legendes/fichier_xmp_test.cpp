// SPDX-License-Identifier: GPL-3.0-or-later
// Sidecar files with the real Exempi, checked with the real exiftool: what the caption window
// writes, exiftool reads back; what exiftool writes in the forms other programs use, the
// program reads; a foreign sidecar keeps the rest of its content. And the run's choice between
// the XP tags only and every source.
#include "legendes/fichier_xmp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "exif/proprietes_exif.h"
#include "legendes/choix_legendes.h"
#include "legendes/proprietes_photo.h"
#include "legendes/sources_legendes.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/aides/execution.h"

namespace {

namespace fs = std::filesystem;
using galerion::depot_xmp_exempi;

// The photos are copied from here into temporary folders, so the tests never write to the fixtures
// themselves.
const fs::path k_fixtures = GALERION_EXIF_FIXTURES;

using galerion::test::DossierTemporaire;
using galerion::test::lire_fichier;

// Runs exiftool; what it printed on stdout.
std::string exiftool(std::vector<std::string> arguments) {
  // The program name goes first in the word list handed to executer. Only the sortie is kept, so a
  // failure shows up as empty or unexpected output.
  arguments.insert(arguments.begin(), "exiftool");
  return galerion::test::executer(arguments).sortie;
}

// An exiftool that cannot run prints nothing for -ver; the tests that need it then skip.
bool exiftool_present() { return !exiftool({"-ver"}).empty(); }

// One tag's value as exiftool reads it, byte for byte.
std::string exiftool_lit(const std::string& fichier, const std::string& tag) {
  // With -b, exiftool prints the bare value with no tag name or added newline, so it compares byte
  // for byte. An absent tag gives "".
  return exiftool({"-b", "-" + tag, fichier});
}

// copy_file with default options fails if the target exists, which is why each case works in a
// fresh DossierTemporaire.
void copier_photo(const std::string& vers) { fs::copy_file(k_fixtures / "plage_intel.jpg", vers); }

galerion::LegendesPhoto legendes_de(const std::string& photo) {
  // Reads every source through the real Exempi store, then applies the same choice the caption
  // window uses.
  return galerion::choisir_legendes(galerion::lire_sources(photo, depot_xmp_exempi(), true));
}

TEST(FichierXmp, EcritPuisExiftoolRelitLesTextes) {
  if (!exiftool_present()) GTEST_SKIP() << "exiftool absent";
  // Accents, quotes, XML's special characters, a literal "&amp;", line breaks with an empty line,
  // four-byte UTF-8 and surrounding blanks must all survive unchanged; nothing is trimmed or
  // escaped twice.
  const std::vector<std::pair<std::string, std::string>> textes = {
      {"Été à Noël", "Crème brûlée, œufs"},
      {"« guillemets » \"doubles\" 'simples'", "a < b && c > d"},
      {"Fin &amp; pas une entité", "ligne 1\nligne 2\n\nligne 4"},
      {"Emoji \xF0\x9F\x98\x80 et \xF0\x9F\x8F\x96", "   blancs autour   "},
  };
  for (const auto& [titre, commentaire] : textes) {
    SCOPED_TRACE(titre);
    DossierTemporaire d;
    const std::string photo = d / "IMG_0001.JPG";
    copier_photo(photo);
    const std::string avant = lire_fichier(photo);
    ASSERT_TRUE(galerion::ecrire_legendes_xmp(photo, titre, commentaire, depot_xmp_exempi()).ok());
    // The sidecar is the photo's full name, extension included, plus ".xmp".
    const std::string fichier = d / "IMG_0001.JPG.xmp";
    EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Title"), titre);
    const std::string& attendu = commentaire;
    EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Description"), attendu);
    const auto l = legendes_de(photo);
    EXPECT_EQ(l.titre.texte, titre);
    // Read back by the program, the text comes from the sidecar rather than from the photo's own
    // tags.
    EXPECT_EQ(l.titre.source, galerion::SourceLegende::fichier_xmp);
    EXPECT_EQ(l.commentaire.texte, attendu);
    // The photo's bytes are compared whole, so any write to it fails here.
    EXPECT_EQ(lire_fichier(photo), avant) << "la photo ne doit jamais être écrite";
  }
}

TEST(FichierXmp, LitLesFichiersDesAutresProgrammes) {
  if (!exiftool_present()) GTEST_SKIP() << "exiftool absent";
  struct Cas {
    const char* nom;
    const char* fichier;        // beside IMG_0002.jpg
    std::string exiftool_args;  // empty: `contenu` is written as it stands
    std::string contenu;
    std::string titre, commentaire, date;
  };
  // Every case expects the same date, even where the sidecar carries its own: the photo's EXIF
  // date comes before any XMP date, as in DateExifPuisXmp.
  const std::vector<Cas> cas = {
      {"darktable et digiKam : NOM.ext.xmp", "IMG_0002.jpg.xmp",
       "-XMP-dc:Title='Le phare' -XMP-dc:Description='Vue du port' "
       "-XMP-exif:DateTimeOriginal='2019:07:14 22:30:00'",
       "", "Le phare", "Vue du port", "2010:01:02 03:04:05"},
      {"Lightroom : NOM.xmp", "IMG_0002.xmp",
       "-XMP-dc:Title='Au marché' -XMP-photoshop:DateCreated='2018:03:04'", "", "Au marché", "",
       "2010:01:02 03:04:05"},
      {"une seule langue, sans x-default", "IMG_0002.jpg.xmp",
       "-XMP-dc:Title-fr-FR='Titre français' -XMP-dc:Description-de='Beschreibung'", "",
       "Titre français", "Beschreibung", "2010:01:02 03:04:05"},
      {"forme attribut, x-default en second", "IMG_0002.jpg.xmp", "",
       "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
       "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
       " xmlns:exif='http://ns.adobe.com/exif/1.0/' exif:DateTimeOriginal='2015-06-01T08:00:00'>"
       "<dc:title><rdf:Alt><rdf:li xml:lang='en'>English</rdf:li>"
       "<rdf:li xml:lang='x-default'>Par défaut</rdf:li></rdf:Alt></dc:title>"
       "</rdf:Description></rdf:RDF></x:xmpmeta>",
       "Par défaut", "", "2010:01:02 03:04:05"},
      {"pas du XMP : ignoré", "IMG_0002.jpg.xmp", "", "<html>pas du XMP</html>", "", "",
       "2010:01:02 03:04:05"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const std::string photo = d / "IMG_0002.jpg";
    fs::copy_file(k_fixtures / "sans_titre.jpg", photo);
    // Written raw, for the forms exiftool would not produce: attributes, x-default in second
    // place, or a non-XMP file.
    if (c.exiftool_args.empty()) {
      std::ofstream(d / c.fichier) << c.contenu;
    } else {
      // The arguments are one string with quoted values holding spaces, such as 'Le phare'; mots
      // turns it into the words handed to exiftool.
      std::vector<std::string> arguments = galerion::test::mots(c.exiftool_args);
      // With -o and a .xmp path, exiftool creates a new XMP file from the given tags alone; -q
      // keeps it quiet.
      arguments.insert(arguments.begin(), {"-q", "-o", d / c.fichier});
      exiftool(arguments);
      // Without this check, an exiftool run that failed would look like an ignored sidecar.
      ASSERT_TRUE(fs::exists(d / c.fichier));
    }
    const auto l = legendes_de(photo);
    EXPECT_EQ(l.titre.texte, c.titre);
    EXPECT_EQ(l.commentaire.texte, c.commentaire);
    EXPECT_EQ(l.date.texte, c.date);
  }
}

// No exiftool is needed: the sidecar is written raw, with the date as an attribute and a zone
// suffix.
TEST(FichierXmp, DateDuFichierXmpQuandLaPhotoNEnAPas) {
  DossierTemporaire d;
  const std::string photo = d / "a.jpg";
  fs::copy_file(k_fixtures / "sans_exif.jpg", photo);
  std::ofstream(d / "a.jpg.xmp")
      << "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
         "xmlns:exif='http://ns.adobe.com/exif/1.0/' "
         "exif:DateTimeOriginal='2019-07-14T22:30:00+02:00'/></rdf:RDF></x:xmpmeta>";
  const auto p = galerion::proprietes_photo(photo, true);
  // The zone is dropped in the EXIF form. With the XP tags only (false), the sidecar is not read,
  // and this photo has no EXIF date.
  EXPECT_EQ(p.date, "2019:07:14 22:30:00");
  EXPECT_EQ(galerion::proprietes_photo(photo, false).date, "");
}

// Rewriting the title of a sidecar made elsewhere must keep its other languages, its list of
// subjects, its rating and its creator.
TEST(FichierXmp, UnFichierEtrangerGardeSesAutresProprietes) {
  if (!exiftool_present()) GTEST_SKIP() << "exiftool absent";
  DossierTemporaire d;
  const std::string photo = d / "IMG_0003.jpg";
  copier_photo(photo);
  const std::string fichier = d / "IMG_0003.jpg.xmp";
  // Title= sets the x-default entry; the de and it entries are two further languages.
  exiftool({"-q", "-o", fichier, "-XMP-dc:Title=Ancien", "-XMP-dc:Title-de=Alt",
            "-XMP-dc:Title-it=Vecchio", "-XMP-dc:Subject=mer", "-XMP-dc:Subject=port",
            "-XMP-xmp:Rating=4", "-XMP-dc:Creator=Anne"});
  ASSERT_TRUE(fs::exists(fichier));
  // (With x-default and a single other language, the XMP library reads the two as one text and
  // keeps them equal; with two other languages, they are texts of their own.)
  ASSERT_TRUE(
      galerion::ecrire_legendes_xmp(photo, std::string("Nouveau"), std::nullopt, depot_xmp_exempi())
          .ok());
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Title"), "Nouveau");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Title-de"), "Alt");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Title-it"), "Vecchio");
  // The list is read with -s3 and a separator, which prints values only; unlike -b, this output
  // ends with a newline.
  EXPECT_EQ(exiftool({"-s3", "-sep", ",", "-XMP-dc:Subject", fichier}), "mer,port\n");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-xmp:Rating"), "4");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Creator"), "Anne");
  // No description was asked for, so none appears.
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Description"), "");

  // An emptied title goes; the description written next keeps the rest.
  ASSERT_TRUE(
      galerion::ecrire_legendes_xmp(photo, std::string(), std::string("Vue"), depot_xmp_exempi())
          .ok());
  // An empty read means the x-default title was removed, while the German one stays.
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Title"), "");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Title-de"), "Alt");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-dc:Description"), "Vue");
  EXPECT_EQ(exiftool_lit(fichier, "XMP-xmp:Rating"), "4");
}

// When only the short NAME.xmp exists, writing a title starts from it: its description comes back
// with the new title, both from the sidecar.
TEST(FichierXmp, PartDuFichierCourtQuandIlExiste) {
  DossierTemporaire d;
  const std::string photo = d / "b.jpg";
  copier_photo(photo);
  std::ofstream(d / "b.xmp")
      << "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
         "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:description><rdf:Alt><rdf:li "
         "xml:lang='x-default'>Du court</rdf:li></rdf:Alt></dc:description></rdf:Description>"
         "</rdf:RDF></x:xmpmeta>";
  ASSERT_TRUE(
      galerion::ecrire_legendes_xmp(photo, std::string("Titre"), std::nullopt, depot_xmp_exempi())
          .ok());
  const auto l = legendes_de(photo);
  EXPECT_EQ(l.titre.texte, "Titre");
  EXPECT_EQ(l.commentaire.texte, "Du court");
  EXPECT_EQ(l.commentaire.source, galerion::SourceLegende::fichier_xmp);
  // The short sidecar is still there after the write.
  EXPECT_TRUE(fs::exists(d / "b.xmp"));
}

TEST(FichierXmp, EchecsNommentLeFichier) {
  struct Cas {
    const char* nom;
    std::function<void(const DossierTemporaire&)> preparer;
  };
  // Each case makes the sidecar unwritable in its own way before a title is written.
  const std::vector<Cas> cas = {
      // A folder in the sidecar's place refuses the rename even to root.
      {"un dossier à la place",
       [](const DossierTemporaire& d) { fs::create_directory(d / "c.jpg.xmp"); }},
      {"un fichier étranger illisible",
       [](const DossierTemporaire& d) {
         // Unclosed XML: a foreign sidecar that cannot be parsed is refused rather than replaced.
         std::ofstream(d / "c.jpg.xmp") << "<x:xmpmeta><non fermé";
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const std::string photo = d / "c.jpg";
    copier_photo(photo);
    c.preparer(d);
    // The content is kept only when the path is a regular file; for the folder it stays "", and
    // the check after the failure is skipped.
    const std::string avant =
        fs::is_regular_file(d / "c.jpg.xmp") ? lire_fichier(d / "c.jpg.xmp") : "";
    const auto s =
        galerion::ecrire_legendes_xmp(photo, std::string("T"), std::nullopt, depot_xmp_exempi());
    ASSERT_FALSE(s.ok());
    // The message must name the sidecar's full path inside « », with a space on each side.
    EXPECT_NE(s.error().find("« " + (d / "c.jpg.xmp") + " »"), std::string::npos) << s.error();
    if (!avant.empty()) {
      // A refused sidecar is left byte for byte as it was.
      EXPECT_EQ(lire_fichier(d / "c.jpg.xmp"), avant);
    }
  }
}

// For a photo whose captions are all in XP tags, both modes must give exactly what ex_if gives.
TEST(ProprietesPhoto, XpSeulesCommeAujourdHui) {
  if (!exiftool_present()) GTEST_SKIP() << "exiftool absent";
  DossierTemporaire d;
  // XP tags only: both modes give what ex_if gives.
  const std::string xp = d / "xp.jpg";
  copier_photo(xp);
  // ex_if is the reference read of the XP tags; the fixture's XP title is "Plage".
  const auto attendu = galerion::ex_if(xp);
  ASSERT_EQ(attendu.titre, "Plage");
  for (const bool etendues : {false, true}) {
    const auto p = galerion::proprietes_photo(xp, etendues);
    EXPECT_EQ(p.titre, attendu.titre);
    EXPECT_EQ(p.commentaire, attendu.commentaire);
    EXPECT_EQ(p.date, attendu.date);
  }
  // Captions in XMP and IPTC only: read with every source, ignored with the XP tags only.
  const std::string autres = d / "autres.jpg";
  fs::copy_file(k_fixtures / "sans_titre.jpg", autres);
  // The tags are written into the copy in place. CodedCharacterSet=UTF8 marks the IPTC text as
  // UTF-8 so the accented caption reads back as written.
  exiftool({"-q", "-overwrite_original", "-XMP-dc:Title=Titre XMP",
            "-IPTC:Caption-Abstract=Légende IPTC", "-IPTC:CodedCharacterSet=UTF8", autres});
  const auto etendu = galerion::proprietes_photo(autres, true);
  EXPECT_EQ(etendu.titre, "Titre XMP");
  EXPECT_EQ(etendu.commentaire, "Légende IPTC");
  // With false, the XMP title and the IPTC caption are ignored, while the date is the same in both
  // modes.
  const auto xp_seules = galerion::proprietes_photo(autres, false);
  EXPECT_EQ(xp_seules.titre, "");
  EXPECT_EQ(xp_seules.commentaire, "");
  EXPECT_EQ(xp_seules.date, etendu.date);
}

}  // namespace

namespace {

// What the toolkit under Exempi prints of a packet it refuses, in English, must not reach
// the terminal: the program reports in its own words (or reads nothing).
TEST(DepotExempi, UnPaquetRefuseNeLaisseAucunMessageDeLaBibliotheque) {
  // Two dc:title elements repeat a property, which the XMP library refuses as a whole packet.
  const std::string double_titre =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>a</dc:title><dc:title>b</dc:title>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>";
  std::ostringstream capture;
  // std::cerr is put back at 935, before any assertion: an ASSERT that returns early would
  // otherwise leave it writing into the destroyed local buffer.
  std::streambuf* avant = std::cerr.rdbuf(capture.rdbuf());
  const auto lu = depot_xmp_exempi().lire(double_titre);
  // Both ways in are tried: lire gives an empty optional, modifier a failed status with the
  // program's own message.
  const auto modifie = depot_xmp_exempi().modifier(double_titre, std::string("t"), std::nullopt);
  std::cerr.rdbuf(avant);
  EXPECT_FALSE(lu.has_value());
  ASSERT_FALSE(modifie.ok());
  // The refusal is reported in the program's own French words, not the library's.
  EXPECT_EQ(modifie.error(), "son contenu n'est pas du XMP lisible");
  EXPECT_EQ(capture.str(), "");
  // std::cerr is given back as it was.
  EXPECT_TRUE(std::cerr.good());
  EXPECT_EQ(std::cerr.rdbuf(), avant);
}

}  // namespace
