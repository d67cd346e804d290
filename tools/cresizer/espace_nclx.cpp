// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/espace_nclx.h"

namespace cresizer {

LectureNclx lire_nclx(int primaires, int transfert) {
  LectureNclx l;
  EspaceRgb& e = l.espace;
  bool primaires_srgb = false;
  switch (primaires) {
    case 5:  // 625-line television
      e.vert[0] = 0.29;
      break;
    case 6:  // 525-line television, and its twin
    case 7:
      e.rouge[0] = 0.630, e.rouge[1] = 0.340;
      e.vert[0] = 0.310, e.vert[1] = 0.595;
      e.bleu[0] = 0.155, e.bleu[1] = 0.070;
      break;
    case 9:  // wide-gamut television, HDR phones
      e.rouge[0] = 0.708, e.rouge[1] = 0.292;
      e.vert[0] = 0.170, e.vert[1] = 0.797;
      e.bleu[0] = 0.131, e.bleu[1] = 0.046;
      break;
    case 11:  // cinema projection: P3 primaries under its own greenish white
    case 12:  // Display P3 (phones, recent screens): the same primaries under D65
      e.rouge[0] = 0.680, e.rouge[1] = 0.320;
      e.vert[0] = 0.265, e.vert[1] = 0.690;
      e.bleu[0] = 0.150, e.bleu[1] = 0.060;
      if (primaires == 11) e.blanc[0] = 0.314, e.blanc[1] = 0.351;
      break;
    default:  // 1 (sRGB's own), 2 (unspecified) and codes no phone writes
      primaires_srgb = true;
      break;
  }
  switch (transfert) {
    case 4:
      e.courbe = EspaceRgb::Courbe::gamma_22;
      break;
    case 5:
      e.courbe = EspaceRgb::Courbe::gamma_28;
      break;
    case 8:
      e.courbe = EspaceRgb::Courbe::lineaire;
      break;
    case 16:
    case 18:
      // An HDR picture needs its light mapped to an ordinary screen, which is not done here:
      // read as an ordinary picture, it comes out flat but whole.
      l.avertissement = std::string("photo HDR (courbe ") + (transfert == 16 ? "PQ" : "HLG") +
                        ") : sa lumière n'est pas adaptée à un écran ordinaire, elle est lue "
                        "comme celle d'une photo sRGB";
      break;
    default:
      // 13 is sRGB's curve; the television curves (1, 6, 14, 15) differ from it only near black
      // and stills using them are meant to be shown as sRGB; unspecified and unknown alike.
      break;
  }
  l.srgb = primaires_srgb && e.courbe == EspaceRgb::Courbe::srgb;
  return l;
}

ProfilIcc profil_nclx(int primaires, int transfert) {
  LectureNclx l = lire_nclx(primaires, transfert);
  ProfilIcc p;
  if (!l.srgb) {
    p.etat = ProfilIcc::Etat::decrit;
    p.espace = l.espace;
  }
  p.raison = std::move(l.avertissement);
  return p;
}

}  // namespace cresizer
