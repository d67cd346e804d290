// SPDX-License-Identifier: GPL-3.0-or-later
// What the colour editor and the media choosers need of the main window: the values it
// owns (ColourScheme, the program folder, the album title, Check1, the Option2 and Option3
// selections) and the few controls they paint (Text3, Picture2, Label1, Label18, Label19).
// The main window implements it; the tests use a fake.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

#include "generator/album_settings.h"

namespace galerion {

class HoteCouleurs {
 public:
  virtual ~HoteCouleurs() = default;

  // The colour scheme and chosen files, owned by the main window for the program's life.
  virtual ColourScheme& schema() = 0;
  // Program folder, trailing "/".
  virtual std::string chemin_appli() const = 0;
  // Titre_album as typed (UTF-8, not trimmed).
  virtual std::string titre_album() const = 0;
  // Check1 "Inclure un retour vers une page index.html" is ticked.
  virtual bool retour_index() const = 0;

  // Selected Option2 and Option3 buttons (-1: none). The selecting calls only show the
  // button as selected; they never run its click behaviour.
  virtual int option2() const = 0;
  virtual void selectionner_option2(int i) = 0;
  virtual int option3() const = 0;
  virtual void selectionner_option3(int i) = 0;

  // Title box Text3.
  virtual QColor fond_text3() const = 0;
  virtual void colorer_text3(const QColor& fond, const QColor& texte) = 0;

  // Preview box Picture2. peindre: no image, plain background, "TITRE" at (0, 0) in texte.
  // ecrire_titre: keeps what the box shows (the image) and prints "TITRE" over it in texte.
  // montrer_image: the image at (0, 0) at its own size, clipped by the box, and "TITRE"
  // in the box's current text colour.
  virtual void peindre_picture2(const QColor& fond, const QColor& texte) = 0;
  virtual void ecrire_titre_picture2(const QColor& texte) = 0;
  virtual void montrer_image_picture2(const QImage& image) = 0;

  // Working labels with the colour texts, and the message line Label1.
  virtual void afficher_label18(const QString& texte) = 0;
  virtual void afficher_label19(const QString& texte) = 0;
  virtual void afficher_message(const QString& texte) = 0;

  // fond_choisi: the last file accepted by the background chooser.
  virtual void noter_fond_choisi(const std::string& chemin) = 0;
};

}  // namespace galerion
