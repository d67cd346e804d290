// SPDX-License-Identifier: GPL-3.0-or-later
// The capture mode of the program (galerion --capture): opens the window, brings it to one
// scene (a standard dialog, the colour editor, a run under way or finished) and saves a
// picture of it, so that the look of every part can be checked on a virtual screen.
#pragma once

#include <QString>

namespace galerion {

class FenetrePrincipale;

struct Capture {
  QString fichier;            // PNG to write
  QString scene = "fenetre";  // fenetre, couleurs, fichier, dossier, question, progression,
                              // bilan, arret, publication
  QString photos;             // photo folder of the scenes that run or ask about one
  QString web;                // site folder of the run scenes
};

// Sets the scene up once the window is shown, saves the picture and ends the program with 0,
// or 1 when the picture could not be written or the scene is unknown.
void capturer(FenetrePrincipale& fenetre, const Capture& capture);

}  // namespace galerion
