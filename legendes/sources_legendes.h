// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption a photo holds, source by source, as read and before any choice: the EXIF
// tags, the IPTC record and the XMP packet of the photo's header (of a HEIF, AVIF, PNG, WebP or
// GIF, its Exif and XMP as a JPEG header would hold them), and its sidecar file. A video (MP4,
// MOV, M4V, 3GP, told by its content) holds its own title, comment and date instead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exif/jpeg_captions.h"
#include "exif/video_metadata.h"
#include "legendes/depot_xmp.h"

namespace galerion {

struct SourcesLegendes {
  std::string xp_titre;          // XPTitle of IFD0
  std::string xp_commentaire;    // XPComment of IFD0
  std::string date_exif;         // DateTimeOriginal as stored
  std::string description_exif;  // ImageDescription of IFD0
  std::string commentaire_exif;  // UserComment of the Exif directory
  IptcCaptions iptc;
  std::string titre_video;                 // a video's own title (video_metadata.h)
  std::string commentaire_video;           // its comment
  std::string date_video;                  // its date, in the EXIF form
  std::optional<LegendesXmp> xmp_photo;    // the packet inside the photo
  std::optional<LegendesXmp> xmp_fichier;  // the sidecar file
};

// The photo's sources from its header bytes and, when there is one, its sidecar's bytes.
// etendues false: only XPTitle, XPComment and DateTimeOriginal are read.
SourcesLegendes sources_depuis_octets(std::span<const std::uint8_t> entete,
                                      std::optional<std::string_view> fichier_xmp,
                                      const DepotXmp& depot, bool etendues);

// A video's sources: its own metadata and, when etendues and there is one, its sidecar's bytes.
SourcesLegendes sources_video(const VideoMetadata& video,
                              std::optional<std::string_view> fichier_xmp, const DepotXmp& depot,
                              bool etendues);

// Reads the photo's header, or the video's metadata, and its sidecar (see fichier_xmp.h); what
// cannot be read is absent.
SourcesLegendes lire_sources(const std::string& photo, const DepotXmp& depot, bool etendues);

}  // namespace galerion
