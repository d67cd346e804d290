// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the colour code: gives the colour editor and the media
// choosers the window's values and controls (HoteCouleurs), forwards the clicks of
// section 5 (Option2, choix_couleur, choix_fond) and section 8 (Option3, Choix_audio), and
// shows the chosen sound's name.
#pragma once

#include <QString>
#include <string>

#include "app/controles.h"
#include "app/controleur_couleurs.h"
#include "app/hote_couleurs.h"

namespace galerion {

class FenetrePrincipale;

class LiaisonCouleurs final : public HoteCouleurs {
 public:
  LiaisonCouleurs(FenetrePrincipale& fenetre, const Controles& ui, OuvrirDocument ouvrir);

  ControleurCouleurs& controleur() { return controleur_; }
  // Beside Choix_audio: the sound the selected Option3 button stands for.
  void montrer_son();
  // fond_choisi and the working labels Label18, Label19 (not shown).
  const std::string& fond_choisi() const { return fond_choisi_; }
  const QString& label18() const { return label18_; }
  const QString& label19() const { return label19_; }

  ColourScheme& schema() override;
  std::string chemin_appli() const override;
  std::string titre_album() const override;
  bool retour_index() const override;
  int option2() const override;
  void selectionner_option2(int i) override;
  int option3() const override;
  void selectionner_option3(int i) override;
  QColor fond_text3() const override;
  void colorer_text3(const QColor& fond, const QColor& texte) override;
  void peindre_picture2(const QColor& fond, const QColor& texte) override;
  void ecrire_titre_picture2(const QColor& texte) override;
  void montrer_image_picture2(const QImage& image) override;
  void afficher_label18(const QString& texte) override { label18_ = texte; }
  void afficher_label19(const QString& texte) override { label19_ = texte; }
  void afficher_message(const QString& texte) override;
  void noter_fond_choisi(const std::string& chemin) override { fond_choisi_ = chemin; }

 private:
  FenetrePrincipale& fenetre_;
  const Controles& ui_;
  ControleurCouleurs controleur_;
  std::string fond_choisi_;
  QString label18_;
  QString label19_;
};

}  // namespace galerion
