// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/liaison_couleurs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "app/apercu_fond.h"
#include "app/fenetre_principale.h"
#include "app/label_chemin.h"
#include "colour/choix_medias.h"

namespace galerion {

LiaisonCouleurs::LiaisonCouleurs(FenetrePrincipale& fenetre, const Controles& ui,
                                 OuvrirDocument ouvrir)
    : fenetre_(fenetre), ui_(ui), controleur_(*this, &fenetre, {}, std::move(ouvrir)) {
  // Every connection below uses the controller as context, so each is dropped when controleur_ is
  // destroyed.
  ControleurCouleurs* c = &controleur_;
  // idClicked comes from the user only: the program's own selections run nothing.
  QObject::connect(ui.groupe_option2, &QButtonGroup::idClicked, c,
                   &ControleurCouleurs::clic_option2);
  QObject::connect(ui.groupe_option3, &QButtonGroup::idClicked, c,
                   &ControleurCouleurs::clic_option3);
  QObject::connect(ui.choix_couleur, &QPushButton::clicked, c, &ControleurCouleurs::choix_couleur);
  QObject::connect(ui.choix_fond, &QPushButton::clicked, c, &ControleurCouleurs::choix_fond);
  QObject::connect(ui.Choix_audio, &QPushButton::clicked, c, &ControleurCouleurs::choix_audio);
  // When a run starts, the colour editor is hidden.
  QObject::connect(&fenetre, &FenetrePrincipale::realisation_commencee, c,
                   &ControleurCouleurs::cacher_editeur);
  // After the choosers above: a file chosen for the selected kind changes no selection.
  QObject::connect(ui.Choix_audio, &QPushButton::clicked, c, [this] { montrer_son(); });
  QObject::connect(ui.groupe_option3, &QButtonGroup::idClicked, c, [this] { montrer_son(); });
  // idToggled also fires for setChecked, as in selectionner_option3, so the label follows
  // selections the program makes, which idClicked never reports.
  QObject::connect(ui.groupe_option3, &QButtonGroup::idToggled, c, [this] { montrer_son(); });
  // Shows the sound for the default selection before any click.
  montrer_son();
}

void LiaisonCouleurs::montrer_son() {
  const QString son =
      QString::fromStdString(son_affiche(ui_.groupe_option3->checkedId(), schema()));
  ui_.son_choisi->setText(son);
  // The tooltip keeps the whole name, since the label may elide it.
  ui_.son_choisi->setToolTip(son);
}

ColourScheme& LiaisonCouleurs::schema() { return fenetre_.schema(); }

std::string LiaisonCouleurs::chemin_appli() const { return fenetre_.chemin_appli(); }

std::string LiaisonCouleurs::titre_album() const { return ui_.Titre_album->text().toStdString(); }

bool LiaisonCouleurs::retour_index() const { return ui_.Check1->isChecked(); }

int LiaisonCouleurs::option2() const { return ui_.groupe_option2->checkedId(); }

void LiaisonCouleurs::selectionner_option2(int i) {
  // button returns null for an id not in the group, such as -1, and then nothing is selected;
  // setChecked does not emit idClicked, so the click behaviour does not run.
  if (QAbstractButton* b = ui_.groupe_option2->button(i)) b->setChecked(true);
}

int LiaisonCouleurs::option3() const { return ui_.groupe_option3->checkedId(); }

void LiaisonCouleurs::selectionner_option3(int i) {
  if (QAbstractButton* b = ui_.groupe_option3->button(i)) b->setChecked(true);
}

// Base is the role of the edit's background, the role colorer_text3 sets.
QColor LiaisonCouleurs::fond_text3() const { return ui_.Text3->palette().color(QPalette::Base); }

void LiaisonCouleurs::colorer_text3(const QColor& fond, const QColor& texte) {
  QPalette p = ui_.Text3->palette();
  p.setColor(QPalette::Base, fond);
  p.setColor(QPalette::Text, texte);
  ui_.Text3->setPalette(p);
}

void LiaisonCouleurs::peindre_picture2(const QColor& fond, const QColor& texte) {
  ui_.Picture2->peindre(fond, texte);
}

void LiaisonCouleurs::ecrire_titre_picture2(const QColor& texte) {
  ui_.Picture2->ecrire_titre(texte);
}

void LiaisonCouleurs::montrer_image_picture2(const QImage& image) {
  ui_.Picture2->montrer_image(image);
}

// What the colour code says is a refusal: a file that cannot serve, a preview not written.
void LiaisonCouleurs::afficher_message(const QString& texte) {
  // Always shown in the error tone, in red.
  fenetre_.afficher_message(texte, FenetrePrincipale::Ton::erreur);
}

}  // namespace galerion
