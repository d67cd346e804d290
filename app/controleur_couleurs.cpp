// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controleur_couleurs.h"

#include <QImageReader>
#include <QString>
#include <utility>

#include "app/couleur_qt.h"
#include "app/dialogue_fichier.h"
#include "colour/couleurs_predefinies.h"

namespace galerion {

// Adapts choisir_fichier to the ChoisirFichier seam: the std::string settings and the filter,
// passed through filtre_qt, become Qt strings, and a cancelled dialog's empty QString comes back
// as "".
ChoisirFichier choisir_par_dialogue(QWidget* parent) {
  return [parent](const ReglagesChoix& r) {
    const QString chemin = choisir_fichier(parent, QString::fromStdString(r.titre),
                                           QString::fromStdString(r.dossier_initial),
                                           QString::fromStdString(filtre_qt(r.filtre)));
    return chemin.toStdString();
  };
}

// An empty chooser falls back to the platform dialog over fenetre_principale; the editor shares
// the same host as this controller.
ControleurCouleurs::ControleurCouleurs(HoteCouleurs& hote, QWidget* fenetre_principale,
                                       ChoisirFichier choisir, OuvrirDocument ouvrir)
    : hote_(hote),
      choisir_(choisir ? std::move(choisir) : choisir_par_dialogue(fenetre_principale)),
      editeur_(new Fcouleur(hote, fenetre_principale, std::move(ouvrir))) {}

// editeur_ is a QPointer, so data() is null once the editor has been destroyed elsewhere, and the
// delete then does nothing.
ControleurCouleurs::~ControleurCouleurs() { delete editeur_.data(); }

void ControleurCouleurs::clic_option2(int i) {
  ColourScheme& s = hote_.schema();
  // appliquer_preset works from the current Text3 background; each optional field of the effect is
  // applied only when the preset sets it.
  const EffetPreset effet = appliquer_preset(i, s, valeur_fenetre(hote_.fond_text3()));
  if (effet.picture2) {
    hote_.peindre_picture2(couleur_qt(effet.picture2->fond), couleur_qt(effet.picture2->texte));
  }
  if (effet.fond_text3) {
    // Text3 takes the preset's background, with the scheme's text colour over it.
    hote_.colorer_text3(couleur_qt(*effet.fond_text3),
                        couleur_qt(valeur_fenetre_html(s.couleur_texte_html)));
  }
  if (effet.montrer_editeur) editeur_->montrer();
  // The editor is refreshed after every click, even when the preset repainted nothing.
  maj_couleur();
}

void ControleurCouleurs::maj_couleur() { editeur_->maj_couleur(); }

void ControleurCouleurs::choix_couleur() {
  // With the background image chosen, custom colours combine with it.
  if (hote_.option2() != k_preset_fond_image) {
    hote_.selectionner_option2(k_preset_personnalise);
    clic_option2(k_preset_personnalise);
  }
  editeur_->montrer();
}

void ControleurCouleurs::choix_fond() {
  // The image preset is selected before the chooser opens, so it stays selected even when the user
  // cancels.
  hote_.selectionner_option2(k_preset_fond_image);
  clic_option2(k_preset_fond_image);

  const std::string fichier = choisir_(reglages_choix_fond(hote_.chemin_appli()));
  const ActionFond action = action_fond(fichier);
  // A cancelled choice is not noted; a noted file is read only when the action is charger.
  if (action == ActionFond::annule) return;
  hote_.noter_fond_choisi(fichier);
  if (action != ActionFond::charger) return;

  QImageReader lecteur(QString::fromStdString(fichier));
  const QImage image = lecteur.read();
  if (!image.isNull()) hote_.montrer_image_picture2(image);
  // enregistrer_fond learns whether the image decoded and may return a refusal, which is shown as
  // the window's message.
  if (const auto refus = enregistrer_fond(fichier, !image.isNull(), hote_.schema())) {
    hote_.afficher_message(QString::fromStdString(*refus));
  }
}

void ControleurCouleurs::choix_audio() {
  const int option = hote_.option3();
  // The chooser's settings depend on the sound kind selected in Option3.
  const std::string fichier = choisir_(reglages_choix_son(option, hote_.chemin_appli()));
  const ResultatSon r = enregistrer_son(option, fichier, hote_.schema());
  // The program's own selection: it shows the kind and does not open the chooser again.
  if (r.option3 != option) hote_.selectionner_option3(r.option3);
}

void ControleurCouleurs::clic_option3(int i) {
  // Indexes outside k_son_wav..k_son_mid are ignored.
  if (i < k_son_wav || i > k_son_mid) return;
  hote_.selectionner_option3(i);
  choix_audio();
}

void ControleurCouleurs::cacher_editeur() {
  if (editeur_) editeur_->hide();
}

}  // namespace galerion
