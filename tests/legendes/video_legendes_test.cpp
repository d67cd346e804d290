// SPDX-License-Identifier: GPL-3.0-or-later
// The captions of videos: their own title, comment and date (made by ffmpeg), the sidecar file
// in its usual place before them, and a video told by its content whatever its extension.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "legendes/choix_legendes.h"
#include "legendes/proprietes_photo.h"
#include "legendes/sources_legendes.h"
#include "tests/aides/clips_video.h"
#include "tests/aides/dossier_temporaire.h"
#include "tests/aides/heure_de_paris.h"

namespace {

using galerion::SourceLegende;
using galerion::test::DossierTemporaire;
using galerion::test::faire_clip;

// An XMP sidecar; empty texts are left out.
std::string paquet(const std::string& titre, const std::string& description,
                   const std::string& date) {
  auto alt = [](const char* nom, const std::string& t) {
    return t.empty() ? std::string()
                     : "<dc:" + std::string(nom) + "><rdf:Alt><rdf:li xml:lang='x-default'>" + t +
                           "</rdf:li></rdf:Alt></dc:" + nom + ">";
  };
  return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
         "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:exif='http://ns.adobe.com/exif/1.0/'>" +
         alt("title", titre) + alt("description", description) +
         (date.empty() ? "" : "<exif:DateTimeOriginal>" + date + "</exif:DateTimeOriginal>") +
         "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

using LegendesVideo = galerion::test::HeureDeParis;

TEST_F(LegendesVideo, SesMetadonneesPuisLeFichierXmpASaPlace) {
  const std::string avec =
      "-metadata title='Titre vidéo' -metadata creation_time=2021-03-04T05:06:07Z";
  struct Cas {
    const char* nom;
    const char* video;
    std::string options;
    const char* fichier_xmp;  // beside the video; empty: none
    std::string contenu_xmp;
    bool etendues;
    std::string titre;
    SourceLegende source_titre;
    std::string commentaire;
    SourceLegende source_commentaire;
    std::string date;
    SourceLegende source_date;
  };
  const Cas cas[] = {
      {"sans fichier .xmp : la vidéo", "clip.mp4", avec, "", "", true, "Titre vidéo",
       SourceLegende::video, "", SourceLegende::aucune, "2021:03:04 06:06:07",
       SourceLegende::video},
      {"NOM.ext.xmp passe avant la vidéo, sauf pour la date", "clip.mov", avec, "clip.mov.xmp",
       paquet("Titre du fichier", "Dans le fichier", "2020-01-01T10:00:00"), true,
       "Titre du fichier", SourceLegende::fichier_xmp, "Dans le fichier",
       SourceLegende::fichier_xmp, "2021:03:04 06:06:07", SourceLegende::video},
      {"NOM.xmp complète ce que la vidéo n'a pas", "clip.mp4", avec, "clip.xmp",
       paquet("", "Commentaire du fichier", ""), true, "Titre vidéo", SourceLegende::video,
       "Commentaire du fichier", SourceLegende::fichier_xmp, "2021:03:04 06:06:07",
       SourceLegende::video},
      {"vidéo sans métadonnées : la date du fichier .xmp, le titre du nom", "nue.m4v", "",
       "nue.m4v.xmp", paquet("", "", "2020-01-01T10:00:00"), true, "nue.m4v",
       SourceLegende::nom_fichier, "", SourceLegende::aucune, "2020:01:01 10:00:00",
       SourceLegende::fichier_xmp},
      {"légendes non étendues : la vidéo seule", "clip.mp4", avec, "clip.mp4.xmp",
       paquet("Titre du fichier", "Dans le fichier", ""), false, "Titre vidéo",
       SourceLegende::video, "", SourceLegende::aucune, "2021:03:04 06:06:07",
       SourceLegende::video},
      {"une vidéo nommée .jpg est lue comme une vidéo", "IMG_0001.jpg", avec, "", "", true,
       "Titre vidéo", SourceLegende::video, "", SourceLegende::aucune, "2021:03:04 06:06:07",
       SourceLegende::video},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire dossier;
    const std::string video = dossier / c.video;
    // ffmpeg chooses the container from the name; a ".jpg" is written as MP4.
    const std::string options =
        c.options + (std::string(c.video).ends_with(".jpg") ? " -f mp4" : "");
    ASSERT_TRUE(faire_clip(video, options)) << "ffmpeg (paquet Debian ffmpeg) est nécessaire";
    if (*c.fichier_xmp != '\0') std::ofstream(dossier / c.fichier_xmp) << c.contenu_xmp;

    const galerion::LegendesPhoto l =
        galerion::legendes_photo(video, c.etendues, galerion::depot_xmp_exempi());
    EXPECT_EQ(l.titre.texte, c.titre);
    EXPECT_EQ(l.titre.source, c.source_titre);
    EXPECT_EQ(l.commentaire.texte, c.commentaire);
    EXPECT_EQ(l.commentaire.source, c.source_commentaire);
    EXPECT_EQ(l.date.texte, c.date);
    EXPECT_EQ(l.date.source, c.source_date);

    // What the run shows: the same texts, without the file name for a missing title.
    const galerion::ProprietesPhoto p = galerion::proprietes_photo(video, c.etendues);
    EXPECT_EQ(p.titre, c.source_titre == SourceLegende::nom_fichier ? "" : c.titre);
    EXPECT_EQ(p.commentaire, c.commentaire);
    EXPECT_EQ(p.date, c.date);
  }
}

// The video's own XMP: its captions after the video's texts, and its date, given with the
// offset of where it was filmed, before the movie header's UTC shown in this machine's time.
TEST_F(LegendesVideo, SonXmpIncorpore) {
  const std::string xmp = paquet("Titre XMP", "Description XMP", "2019-07-24T11:25:40+03:00");
  struct Cas {
    const char* nom;
    std::string titre_video, date_video;
    bool date_murale, avec_xmp, etendues;
    std::string titre, commentaire, date;
  } cas[] = {
      {"date de l'en-tête : celle du XMP, à l'heure du lieu", "Titre", "2019:07:24 10:25:40", false,
       true, true, "Titre", "Description XMP", "2019:07:24 11:25:40"},
      {"date murale de la vidéo : la sienne", "", "2019:07:24 11:25:41", true, true, true,
       "Titre XMP", "Description XMP", "2019:07:24 11:25:41"},
      {"légendes non étendues : la date du XMP seule", "", "2019:07:24 10:25:40", false, true,
       false, "", "", "2019:07:24 11:25:40"},
      {"sans XMP : l'en-tête", "", "2019:07:24 10:25:40", false, false, true, "", "",
       "2019:07:24 10:25:40"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    galerion::VideoMetadata video;
    video.title = c.titre_video;
    video.date = c.date_video;
    video.date_murale = c.date_murale;
    if (c.avec_xmp) video.xmp = xmp;
    const galerion::LegendesPhoto l = galerion::choisir_legendes(
        galerion::sources_video(video, std::nullopt, galerion::depot_xmp_exempi(), c.etendues));
    EXPECT_EQ(l.titre.texte, c.titre);
    EXPECT_EQ(l.commentaire.texte, c.commentaire);
    EXPECT_EQ(l.date.texte, c.date);
    EXPECT_EQ(l.date.source, SourceLegende::video);
  }
}

TEST_F(LegendesVideo, FilmDIMovie) {
  struct Cas {
    const char* fichier;
    std::string titre, commentaire;
  } cas[] = {
      {"uuid540.mp4", "My Movie", "This video is about My Movie"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    const std::string chemin = std::string(GALERION_PHONE_SAMPLES "/") + c.fichier;
    if (!std::ifstream(chemin)) GTEST_SKIP() << chemin;
    const galerion::LegendesPhoto l =
        galerion::legendes_photo(chemin, true, galerion::depot_xmp_exempi());
    EXPECT_EQ(l.titre.source == SourceLegende::nom_fichier ? "" : l.titre.texte, c.titre);
    EXPECT_EQ(l.commentaire.texte, c.commentaire);
  }
}

}  // namespace
