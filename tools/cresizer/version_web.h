// SPDX-License-Identifier: GPL-3.0-or-later
// A video's web version: H.264 (yuv420p) and AAC in MP4, index at the front (faststart) so
// that a browser starts playing before the whole file has come, at most 1280 px on the long
// side, upright. A video that already fits is copied stream for stream (remuxed), never
// encoded again; an HDR video never fits, and is tone-mapped to BT.709 (conversion_hdr.h).
// Made by ffmpeg into a temporary file of the destination's folder, stamped with the box of
// the incremental rule, then renamed over the destination.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commun/resultat.h"
#include "exif/empreinte_copie.h"
#include "tools/cresizer/sonde_video.h"

namespace cresizer {

inline constexpr int k_cote_video_max = 1280;
// libx264's settings, measured on a grainy 1080p clip brought to 720p (bench/RESULTS.md):
// decoding the source alone costs more than encoding at "veryfast"; for the same quality the
// faster presets make files 17 % ("superfast") to 150 % ("ultrafast") larger, and "medium"
// saves a sixth of the bytes for two and a half times the encoding time. CRF 23 (libx264's
// default) keeps 40 dB PSNR at about 2 Mbit/s. Changing either means bumping k_version_video.
inline constexpr const char* k_preset_x264 = "veryfast";
inline constexpr int k_crf_x264 = 23;

struct PlanWeb {
  bool copie_video = false;  // the video stream is copied as it is
  bool copie_son = false;    // the audio stream is copied as it is (AAC)
  int largeur = 0;           // size of the web version, as shown (even, when encoded)
  int hauteur = 0;
};

PlanWeb plan_web(const InfosVideo& infos);

// ffmpeg's arguments (without the program) to make `sortie` from `source`.
std::vector<std::string> arguments_version_web(const InfosVideo& infos, const PlanWeb& plan,
                                               const std::string& source,
                                               const std::string& sortie);

// How far the encoding is, 0 to 100, at most about twice a second and once at 100.
using Avancement = std::function<void(int pourcent)>;

// Writes the web version; a French message naming the source on failure, and then nothing
// is left at the destination's name that was not there before.
galerion::Status ecrire_version_web(const std::string& source, const EtatFichier& etat,
                                    const InfosVideo& infos, const std::string& destination,
                                    const Avancement& avancement);

}  // namespace cresizer
