// SPDX-License-Identifier: GPL-3.0-or-later
// The choice among a photo's caption sources: for each of the title, the comment and the date,
// the first source that holds a non-empty value, in a fixed order.
//   title:   sidecar dc:title, XPTitle, the video's title, embedded dc:title, IPTC ObjectName,
//            IPTC Headline;
//   comment: sidecar dc:description, XPComment, the video's comment, embedded dc:description,
//            IPTC Caption-Abstract, EXIF ImageDescription, EXIF UserComment;
//   date:    DateTimeOriginal, the video's date, then XMP exif:DateTimeOriginal, then
//            photoshop:DateCreated (sidecar before photo), in the EXIF form "AAAA:MM:JJ HH:MM:SS".
// A video has only its own metadata and its sidecar: they take the places of the photo's.
#pragma once

#include <string>
#include <string_view>

#include "legendes/sources_legendes.h"

namespace galerion {

enum class SourceLegende { aucune, fichier_xmp, xp, xmp, iptc, exif, video, nom_fichier };

// The source as the caption window names it: "fichier .xmp", "XP", "XMP", "IPTC", "EXIF",
// "vidéo", "nom du fichier"; empty for aucune.
std::string nom_source(SourceLegende source);

struct Legende {
  std::string texte;  // as the source holds it (the page writer trims it)
  SourceLegende source = SourceLegende::aucune;
};

struct LegendesPhoto {
  Legende titre;
  Legende commentaire;
  Legende date;
};

LegendesPhoto choisir_legendes(const SourcesLegendes& sources);

// True for a value made only of blanks, line breaks and NULs.
bool texte_vide(std::string_view texte);

// True for an empty value or one of the fixed texts cameras write into ImageDescription and
// UserComment ("OLYMPUS DIGITAL CAMERA", "SONY DSC"…), whatever the case and the blanks around.
bool texte_d_appareil(std::string_view texte);

// An XMP date ("2004-05-12T14:23:01+02:00", "2004-05-12") in the EXIF form
// ("2004:05:12 14:23:01", "2004:05:12"); fractions and time zone are dropped. Empty when the
// text is not such a date.
std::string date_xmp_en_exif(std::string_view iso);

}  // namespace galerion
