// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's colour and media buttons: the Option2 presets with maj_couleur, the
// custom-colour button choix_couleur, the background chooser choix_fond and the sound
// chooser Choix_audio with the Option3 group. The window forwards its clicks here and
// implements HoteCouleurs; the file dialog sits behind a seam that tests answer.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>

#include "app/fcouleur.h"
#include "app/hote_couleurs.h"
#include "app/ouvrir_document.h"
#include "colour/choix_medias.h"

class QWidget;

namespace galerion {

// Shows a file-open dialog with these settings and an empty file name; returns the chosen
// file's full path, or "" when the user cancelled.
using ChoisirFichier = std::function<std::string(const ReglagesChoix& reglages)>;

// The platform's file-open dialog, over the given window.
ChoisirFichier choisir_par_dialogue(QWidget* parent);

class ControleurCouleurs : public QObject {
  Q_OBJECT

 public:
  // fenetre_principale: owner of the editor window (may be null). An empty chooser uses the
  // platform's dialog.
  ControleurCouleurs(HoteCouleurs& hote, QWidget* fenetre_principale, ChoisirFichier choisir = {},
                     OuvrirDocument ouvrir = {});
  ~ControleurCouleurs() override;

  // The colour editor, created hidden and not loaded.
  Fcouleur& editeur() { return *editeur_; }

  // Puts another file chooser in place of the dialog (tests of the window answer it).
  void remplacer_choisir(ChoisirFichier choisir) { choisir_ = std::move(choisir); }

 public slots:
  // Click on Option2 element i (the button already shows as selected).
  void clic_option2(int i);
  void maj_couleur();
  // Click on choix_couleur.
  void choix_couleur();
  // Click on choix_fond.
  void choix_fond();
  // Click on Choix_audio.
  void choix_audio();
  // Click on Option3 element i: selected, then the sound choice.
  void clic_option3(int i);
  // Start of a generation run: the editor steps aside.
  void cacher_editeur();

 private:
  HoteCouleurs& hote_;
  ChoisirFichier choisir_;
  QPointer<Fcouleur> editeur_;
};

}  // namespace galerion
