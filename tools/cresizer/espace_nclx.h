// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of a HEIF photo described by code points (an 'nclx' colour box, as phones
// write it) instead of an ICC profile: which RGB space its numbers are in. The YUV-to-RGB
// matrix is libheif's business (it hands over RGB): no matrix is applied here, only the
// primaries, their white and the tone curve are read.
#pragma once

#include <string>

#include "tools/cresizer/profil_icc.h"

namespace cresizer {

struct LectureNclx {
  // sRGB's primaries and curve (or as good as): the tables read it, no colour engine.
  bool srgb = true;
  EspaceRgb espace;           // when not srgb
  std::string avertissement;  // in French, for an HDR curve that is read as an ordinary one
};

// The space of a picture whose box gives these primaries and transfer characteristics.
// Unknown or unspecified codes are read as sRGB, as every viewer does.
LectureNclx lire_nclx(int primaires, int transfert);

// The same as the resizer's colour path takes it: absent (sRGB, maybe with the warning in
// `raison`) or decrit.
ProfilIcc profil_nclx(int primaires, int transfert);

}  // namespace cresizer
