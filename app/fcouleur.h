// SPDX-License-Identifier: GPL-3.0-or-later
// fcouleur, the colour editor ("Personnalisation des couleurs"): a modeless window with sliders for
// the page background and text colours and for the title size. Every move updates at once its
// sample box, the main window's title box and preview, and the ColourScheme that the next
// run writes into the pages. Previsualisation writes a small sample site and opens it.
//
// The window is "loaded" at its first use (shown or not) and "unloaded" by its title-bar
// close; editeur_couleur_pret is true only while it is loaded and not being brought in
// line with the scheme, and the colour sliders do nothing while it is false.
#pragma once

#include <QWidget>

#include "app/hote_couleurs.h"
#include "app/ouvrir_document.h"
#include "colour/conversion_couleurs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;

namespace galerion {

class Fcouleur : public QWidget {
  Q_OBJECT

 public:
  // ouvrir: opens the preview; empty: the desktop's application.
  explicit Fcouleur(HoteCouleurs& hote, QWidget* fenetre_principale = nullptr,
                    OuvrirDocument ouvrir = {});

  // Runs the load sequence when the window is not loaded.
  void assurer_charge();
  // choix_couleur: loads when needed, shows without modality, brings to the front.
  void montrer();
  // Brings the sliders, texts and sample box, and the main window's Text3, in line with the
  // scheme. Never writes the scheme's colour texts.
  void maj_couleur();

  bool editeur_couleur_pret() const { return pret_; }
  bool charge() const { return charge_; }

 public slots:
  // Background sliders changed.
  void couleur();
  // Text sliders changed.
  void couleurt();
  // VScroll1 changed: the size rule.
  void regle_taille(int valeur);
  // Previsualisation clicked.
  void previsualisation();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void charger();
  Rgb fond_curseurs() const;
  Rgb texte_curseurs() const;
  void colorer_exemple(const Rgb& fond, const Rgb& texte);

  HoteCouleurs& hote_;
  OuvrirDocument ouvrir_;
  bool pret_ = false;
  bool charge_ = false;

  QScrollBar* HScrollr_;
  QScrollBar* HScrollv_;
  QScrollBar* HScrollb_;
  QScrollBar* HScrollpr_;
  QScrollBar* HScrollpv_;
  QScrollBar* HScrollpb_;
  QSlider* VScroll1_;
  QLabel* Label6_;
  QLabel* Label7_;
  QLabel* Label9_;
  QLineEdit* Text1_;
  QPushButton* Previsualisation_;
  QPushButton* fin_;
};

}  // namespace galerion
