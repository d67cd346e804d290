// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes/sources_legendes.h"

#include "exif/EXIF_Read.h"
#include "exif/proprietes_exif.h"
#include "legendes/choix_legendes.h"
#include "legendes/fichier_xmp.h"

namespace galerion {
namespace {

constexpr std::uint32_t k_tag_image_description = 0x010E;
constexpr std::uint32_t k_tag_user_comment = 0x9286;

}  // namespace

SourcesLegendes sources_depuis_octets(std::span<const std::uint8_t> entete,
                                      std::optional<std::string_view> fichier_xmp,
                                      const DepotXmp& depot, bool etendues) {
  SourcesLegendes s;
  std::uint32_t taille_vignette = 0;
  const ExifData exif = ReadExifData(entete, taille_vignette);
  const ProprietesPhoto xp = aff_exif(exif);
  s.xp_titre = xp.titre;
  s.xp_commentaire = xp.commentaire;
  s.date_exif = xp.date;
  if (!etendues) return s;

  // A later entry with the same tag wins, as for the XP tags.
  if (!exif.Images.empty()) {
    for (const ExifTag& tag : exif.Images[0].Entries) {
      if (tag.Tag == k_tag_image_description) s.description_exif = ImageDescriptionText(tag);
    }
  }
  if (!exif.ExifDir.empty()) {
    for (const ExifTag& tag : exif.ExifDir[0].Entries) {
      if (tag.Tag == k_tag_user_comment) s.commentaire_exif = UserCommentText(tag, exif.ByteOrder);
    }
  }
  const CaptionSegments segments = ReadCaptionSegments(entete);
  s.iptc = segments.Iptc;
  if (!segments.XmpPacket.empty()) s.xmp_photo = depot.lire(segments.XmpPacket);
  if (fichier_xmp) s.xmp_fichier = depot.lire(*fichier_xmp);
  return s;
}

SourcesLegendes sources_video(const VideoMetadata& video,
                              std::optional<std::string_view> fichier_xmp, const DepotXmp& depot,
                              bool etendues) {
  SourcesLegendes s;
  s.titre_video = video.title;
  s.commentaire_video = video.comment;
  s.date_video = video.date;
  const auto xmp = video.xmp.empty() ? std::nullopt : depot.lire(video.xmp);
  // The movie header's date is UTC turned into this machine's time; a date the video's XMP
  // gives with its offset is the wall time where it was filmed.
  if (xmp && !video.date_murale) {
    for (const std::string* d : {&xmp->date_prise, &xmp->date_creation}) {
      if (std::string date = date_xmp_en_exif(*d); !date.empty()) {
        s.date_video = std::move(date);
        break;
      }
    }
  }
  if (!etendues) return s;
  s.xmp_photo = xmp;
  if (fichier_xmp) s.xmp_fichier = depot.lire(*fichier_xmp);
  return s;
}

SourcesLegendes lire_sources(const std::string& photo, const DepotXmp& depot, bool etendues) {
  std::optional<std::string> fichier;
  if (etendues) {
    if (const auto chemin = fichier_xmp_present(photo)) {
      if (auto contenu = lire_fichier_xmp(*chemin); contenu.ok())
        fichier = std::move(contenu).value();
    }
  }
  const auto xmp = fichier ? std::optional<std::string_view>(*fichier) : std::nullopt;
  // Told by content: a ".jpg" may be a video and a ".mov" a photo.
  if (const auto video = ReadVideoMetadata(photo))
    return sources_video(*video, xmp, depot, etendues);
  const auto entete = LoadFileBytes(photo);
  const std::span<const std::uint8_t> octets =
      entete ? std::span<const std::uint8_t>(entete->bytes) : std::span<const std::uint8_t>();
  return sources_depuis_octets(octets, xmp, depot, etendues);
}

}  // namespace galerion
