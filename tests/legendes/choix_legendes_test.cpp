// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a photo's caption sources are taken, what counts as empty, and the XMP
// date in the EXIF form.
#include "legendes/choix_legendes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using galerion::LegendesXmp;
using galerion::SourceLegende;
using galerion::SourcesLegendes;

// Every source filled with a text naming it; each case then empties some of them.
SourcesLegendes toutes() {
  // Each field gets a text of its own, so the text of a result alone shows which source and which
  // field it came from.
  SourcesLegendes s;
  s.xp_titre = "titre XP";
  s.xp_commentaire = "commentaire XP";
  // Already in the EXIF form, so DateExifPuisXmp expects it back unchanged when it wins.
  s.date_exif = "2001:02:03 04:05:06";
  s.description_exif = "ImageDescription";
  s.commentaire_exif = "UserComment";
  s.iptc = {"ObjectName", "Headline", "Caption-Abstract"};
  // The four fields are title, description, then the two dates: the third is the
  // exif:DateTimeOriginal and the fourth the photoshop:DateCreated, as the cases of
  // DateExifPuisXmp show by which one each picks.
  s.xmp_photo = LegendesXmp{"titre XMP", "description XMP", "2002-01-01T10:00:00", "2003-01-01"};
  s.xmp_fichier =
      LegendesXmp{"titre fichier", "description fichier", "2004-01-01T11:00:00", "2005-01-01"};
  return s;
}

// Title and comment each come from the first source holding a non-blank text, in this order: the
// .xmp file, XP, the photo's XMP, IPTC, then EXIF. The choice stops at the first one found.
TEST(ChoixLegendes, PremiereSourceNonVideDansLOrdre) {
  struct Cas {
    const char* nom;
    // Changes the full set that toutes() returns, or replaces it whole, before the choice runs.
    std::function<void(SourcesLegendes&)> retirer;
    std::string titre;
    SourceLegende source_titre;
    std::string commentaire;
    SourceLegende source_commentaire;
  };
  const std::vector<Cas> cas = {
      {"tout présent : le fichier .xmp", [](SourcesLegendes&) {}, "titre fichier",
       SourceLegende::fichier_xmp, "description fichier", SourceLegende::fichier_xmp},
      {"sans fichier .xmp : XP", [](SourcesLegendes& s) { s.xmp_fichier.reset(); }, "titre XP",
       SourceLegende::xp, "commentaire XP", SourceLegende::xp},
      {"fichier .xmp aux textes blancs : XP",
       [](SourcesLegendes& s) {
         // Spaces, tabs, CR and LF count as empty, so this file is passed over as if it were
         // absent.
         s.xmp_fichier = LegendesXmp{" \t", "\r\n", "", ""};
       },
       "titre XP", SourceLegende::xp, "commentaire XP", SourceLegende::xp},
      {"puis le XMP de la photo",
       [](SourcesLegendes& s) {
         s.xmp_fichier.reset();
         // Built with an explicit length because a literal would stop at the NUL. The NUL counts
         // as blank, like the spaces before it.
         s.xp_titre = std::string("  \0", 3);
         s.xp_commentaire.clear();
       },
       "titre XMP", SourceLegende::xmp, "description XMP", SourceLegende::xmp},
      {"puis l'IPTC",
       [](SourcesLegendes& s) {
         s.xmp_fichier.reset();
         s.xmp_photo.reset();
         s.xp_titre.clear();
         s.xp_commentaire.clear();
       },
       "ObjectName", SourceLegende::iptc, "Caption-Abstract", SourceLegende::iptc},
      {"Headline après ObjectName ; ImageDescription après Caption-Abstract",
       [](SourcesLegendes& s) {
         s = toutes();
         s.xmp_fichier.reset();
         s.xmp_photo.reset();
         s.xp_titre.clear();
         s.xp_commentaire.clear();
         // With ObjectName gone the title falls to Headline. With Caption-Abstract gone the
         // comment does not take Headline: it goes on to EXIF ImageDescription.
         s.iptc.ObjectName.clear();
         s.iptc.CaptionAbstract.clear();
       },
       "Headline", SourceLegende::iptc, "ImageDescription", SourceLegende::exif},
      {"texte d'appareil dans ImageDescription : UserComment",
       [](SourcesLegendes& s) {
         // Starts from an empty set, so only the EXIF fields below are filled.
         s = SourcesLegendes{};
         // A camera's fixed text with trailing spaces counts as no description. The comment then
         // comes from UserComment, and the title stays empty because UserComment is not taken for
         // it.
         s.description_exif = "OLYMPUS DIGITAL CAMERA         ";
         s.commentaire_exif = "Au marché";
       },
       "", SourceLegende::aucune, "Au marché", SourceLegende::exif},
      {"textes d'appareil partout : rien",
       [](SourcesLegendes& s) {
         s = SourcesLegendes{};
         // The camera-text test ignores case here, and a UserComment of 64 spaces is blank. Both
         // results are aucune with empty text.
         s.description_exif = "sony dsc";
         s.commentaire_exif = std::string(64, ' ');
       },
       "", SourceLegende::aucune, "", SourceLegende::aucune},
      {"un texte d'appareil ailleurs que dans l'EXIF reste une légende",
       [](SourcesLegendes& s) {
         s = SourcesLegendes{};
         // The camera-text rule is applied only to the EXIF fields: the same words in IPTC are
         // kept.
         s.iptc.CaptionAbstract = "SONY DSC";
       },
       "", SourceLegende::aucune, "SONY DSC", SourceLegende::iptc},
      {"titre et commentaire choisis chacun de son côté",
       [](SourcesLegendes& s) {
         s = SourcesLegendes{};
         s.xp_titre = "Plage";
         // This XMP has an empty title, so the title comes from XP while the comment comes from
         // the XMP.
         s.xmp_photo = LegendesXmp{"", "Coucher de soleil", "", ""};
       },
       "Plage", SourceLegende::xp, "Coucher de soleil", SourceLegende::xmp},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh toutes() for each case keeps one case's removals from reaching the next.
    SourcesLegendes s = toutes();
    c.retirer(s);
    const auto l = galerion::choisir_legendes(s);
    EXPECT_EQ(l.titre.texte, c.titre);
    EXPECT_EQ(l.titre.source, c.source_titre);
    EXPECT_EQ(l.commentaire.texte, c.commentaire);
    EXPECT_EQ(l.commentaire.source, c.source_commentaire);
  }
}

// The date comes from DateTimeOriginal first, then the .xmp file's exif:DateTimeOriginal, then the
// photo's, then photoshop:DateCreated. Each XMP date is given back in the EXIF form.
TEST(ChoixLegendes, DateExifPuisXmp) {
  struct Cas {
    const char* nom;
    std::function<void(SourcesLegendes&)> retirer;
    std::string date;
  };
  const std::vector<Cas> cas = {
      {"DateTimeOriginal d'abord", [](SourcesLegendes&) {}, "2001:02:03 04:05:06"},
      {"puis exif:DateTimeOriginal du fichier .xmp",
       [](SourcesLegendes& s) { s.date_exif.clear(); }, "2004:01:01 11:00:00"},
      {"puis celui de la photo",
       [](SourcesLegendes& s) {
         s.date_exif.clear();
         // The -> is valid because toutes() fills both XMP optionals.
         s.xmp_fichier->date_prise.clear();
       },
       "2002:01:01 10:00:00"},
      {"puis photoshop:DateCreated",
       [](SourcesLegendes& s) {
         s.date_exif.clear();
         s.xmp_fichier->date_prise.clear();
         // A text that is not a date is skipped, not returned. The fallback is the .xmp file's
         // DateCreated (2005), not the photo's (2003).
         s.xmp_photo->date_prise = "pas une date";
       },
       "2005:01:01"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SourcesLegendes s = toutes();
    c.retirer(s);
    EXPECT_EQ(galerion::choisir_legendes(s).date.texte, c.date);
  }
}

// The colons replace the dashes and a space replaces the T. Fractional seconds and the zone are
// dropped, a time without seconds is kept short, and surrounding spaces are trimmed. A one-digit
// month or a text in words gives the empty string.
TEST(ChoixLegendes, DateXmpEnFormeExif) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"2004-05-12T14:23:01", "2004:05:12 14:23:01"},
      {"2004-05-12T14:23:01.250+02:00", "2004:05:12 14:23:01"},
      {"2004-05-12T14:23Z", "2004:05:12 14:23"},
      {"2004-05-12", "2004:05:12"},
      {"2004", "2004"},
      {" 2004-05-12 ", "2004:05:12"},
      {"2004-5-12", ""},
      {"mai 2004", ""},
      {"", ""},
  };
  for (const auto& [iso, exif] : cas) {
    // The ISO input is streamed so that a failure shows which case it was.
    EXPECT_EQ(galerion::date_xmp_en_exif(iso), exif) << iso;
  }
}

// The labels shown for a source; aucune has an empty label.
TEST(ChoixLegendes, NomsDesSources) {
  EXPECT_EQ(galerion::nom_source(SourceLegende::fichier_xmp), "fichier .xmp");
  EXPECT_EQ(galerion::nom_source(SourceLegende::nom_fichier), "nom du fichier");
  EXPECT_EQ(galerion::nom_source(SourceLegende::xp), "XP");
  EXPECT_EQ(galerion::nom_source(SourceLegende::video), "vidéo");
  EXPECT_EQ(galerion::nom_source(SourceLegende::aucune), "");
}

}  // namespace
