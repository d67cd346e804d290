// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/conversion_hdr.h"

#include <array>
#include <string_view>

namespace cresizer {
namespace {

// `valeur` when it is one of `connus`, else `defaut` (a phone's HDR is BT.2020, limited).
template <std::size_t N>
std::string_view parmi(const std::string& valeur, const std::array<std::string_view, N>& connus,
                       std::string_view defaut) {
  for (std::string_view c : connus) {
    if (valeur == c) return c;
  }
  return defaut;
}

constexpr std::array<std::string_view, 4> k_primaires{"bt2020", "bt709", "smpte432", "smpte431"};
constexpr std::array<std::string_view, 3> k_matrices{"bt2020nc", "bt2020c", "bt709"};
constexpr std::array<std::string_view, 2> k_plages{"tv", "pc"};

}  // namespace

std::string filtre_vers_sdr(const InfosVideo& infos, SortieSdr sortie) {
  const std::string_view transfert =
      infos.transfert == "arib-std-b67" ? "arib-std-b67" : "smpte2084";
  // Linear light where 1.0 is HDR's diffuse white, 203 cd/m² (ITU-R BT.2408): a white wall,
  // a face, a grey card then keep the level they have in an SDR video of the same scene.
  // The peak assumed is 1000 cd/m² (HLG's nominal display; what phones master PQ for).
  //
  // Mobius leaves the light below half of diffuse white (about 180 of 255 once coded) as it
  // is and rolls the light above smoothly into what is left of the range: on a test pattern
  // diffuse white came out at 228 of 255, grey and skin tones as in SDR. Hable darkened the
  // middle tones by a quarter (grey 128 at 94, white 172); Reinhard lifted the dark ground
  // and left white at 206.
  //
  // desat=0: the operator scales the three components of a pixel alike, so hues and
  // saturation survive; ffmpeg's default turns bright colours (a sunset) towards white.
  std::string f = "zscale=tin=";
  f += transfert;
  f += ":pin=";
  f += parmi(infos.primaires, k_primaires, "bt2020");
  f += ":min=";
  f += parmi(infos.matrice, k_matrices, "bt2020nc");
  f += ":rin=";
  f += parmi(infos.plage, k_plages, "tv");
  // Linear light and BT.709 primaries in one pass: the floating-point frames are the cost.
  f += ":t=linear:npl=203:p=bt709,format=gbrpf32le,"
       "tonemap=mobius:param=0.5:desat=0:peak=4.926,";
  f += sortie == SortieSdr::yuv420p ? "zscale=t=bt709:m=bt709:r=tv,format=yuv420p"
                                    : "zscale=t=bt709:r=pc,format=gbrp";
  return f;
}

}  // namespace cresizer
