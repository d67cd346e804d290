// SPDX-License-Identifier: GPL-3.0-or-later
// What the resizer knows of a video: that a file is one (by its content, as the run tells it:
// exif/format_fichier.h), and what ffprobe says of it (the first
// video stream, the first audio stream, the rotation to show it with, the duration, and how
// its colours are coded: a phone films in HDR, whose code values mean other light than
// those of ordinary (SDR) video).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commun/resultat.h"

namespace cresizer {

// True when the first bytes of a file are those of an MP4, MOV, M4V or 3GP file, or of a sound
// file in the same boxes.
bool est_video(std::span<const std::uint8_t> tete);

struct InfosVideo {
  int index_video = 0;  // ffmpeg's number of the stream in the file
  int index_son = -1;
  std::string codec;    // of the first video stream, as ffprobe names it ("h264", "hevc")
  std::string pix_fmt;  // "yuv420p"...
  int largeur = 0;      // stored size, before the rotation
  int hauteur = 0;
  int rotation = 0;       // 0, 90, 180 or 270: quarter turns to show it upright
  bool son = false;       // an audio stream
  std::string codec_son;  // "aac"...
  int canaux_son = 0;
  double duree = 0;  // seconds; 0 when unknown
  // Shape of a stored pixel, width over height (a camcorder's 720 x 576 is shown 4:3).
  int sar_num = 1;
  int sar_den = 1;
  // How the first video stream codes its colours, as ffprobe names them ("bt709",
  // "bt2020", "arib-std-b67", "smpte2084", "bt2020nc", "tv"); empty when unknown.
  std::string transfert{};  // color_transfer
  std::string primaires{};  // color_primaries
  std::string matrice{};    // color_space
  std::string plage{};      // color_range

  // High dynamic range: a PQ (HDR10) or HLG transfer, which the web's 8-bit BT.709 video
  // cannot carry as it is.
  bool hdr() const;

  // The width in square pixels, before the rotation.
  int largeur_carree() const;
  // The size as shown: square pixels, rotation applied.
  int largeur_affichee() const { return rotation % 180 == 0 ? largeur_carree() : hauteur; }
  int hauteur_affichee() const { return rotation % 180 == 0 ? hauteur : largeur_carree(); }
};

// ffprobe's JSON (-print_format json -show_streams -show_format) read for the video at
// `chemin`; a French message naming the file when it holds no usable video stream.
galerion::Result<InfosVideo> lire_sonde(const std::string& chemin, std::string_view json);

// Starts ffprobe on the file and reads what it says.
galerion::Result<InfosVideo> sonder_video(const std::string& chemin);

// The reason given when ffmpeg or ffprobe cannot be started, naming the file it was for.
std::string message_introuvable(const std::string& chemin, const std::string& programme);

// ffmpeg's name for a file: never read as a protocol or an option, whatever its name.
std::string nom_pour_ffmpeg(const std::string& chemin);

}  // namespace cresizer
