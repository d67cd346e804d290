// SPDX-License-Identifier: GPL-3.0-or-later
// The last album's choices: which controls are saved in data.ini (one line each in the
// table below), how each kind of control is written and read back, and the previews
// brought in line with the restored colour scheme.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <climits>

#include "app/apercu_fond.h"
#include "app/choix_dossier.h"
#include "app/couleur_qt.h"
#include "app/fenetre_principale.h"
#include "app/liaison_couleurs.h"
#include "colour/conversion_couleurs.h"

namespace galerion {

// Each saved control under its own name. Text1 and Text2 live in the "data" section
// (reper_ftp1, reper_ftp2); the two folders and the colour scheme are saved apart, as they
// have rules of their own when read back.
std::vector<FenetrePrincipale::ControleMemorise> FenetrePrincipale::controles_memorises() const {
  return {
      {"Titre_album", ui_.Titre_album},
      {"Option1", ui_.groupe_option1},
      {"Check7", ui_.Check7},
      {"Text5", ui_.Text5},
      {"diaporama", ui_.diaporama},
      {"Text6", ui_.Text6},
      {"Option2", ui_.groupe_option2},
      {"photo_titre", ui_.photo_titre},
      {"photo_commentaire", ui_.photo_commentaire},
      {"Photo_date", ui_.Photo_date},
      {"titres_diaporama", ui_.titres_diaporama},
      {"Option3", ui_.groupe_option3},
      {"Check3", ui_.Check3},
      {"Check4", ui_.Check4},
      {"Check5", ui_.Check5},
      {"Check6", ui_.Check6},
      {"Check1", ui_.Check1},
      {"Check2", ui_.Check2},
      {"legendes_etendues", ui_.legendes_etendues},
      {"adaptatif", ui_.adaptatif},
      {"adaptatif_seul", ui_.adaptatif_seul},
      {"videos_live", ui_.videos_live},
      // The publishing section's address and user (never its password).
      {"publication_adresse", findChild<QLineEdit*>("publication_adresse")},
      {"publication_utilisateur", findChild<QLineEdit*>("publication_utilisateur")},
  };
}

void FenetrePrincipale::enregistrer_reglages() {
  // A box still being edited is saved as its rule makes it.
  corriger_text5(false);
  corriger_text6(false);
  ValeursReglages v;
  for (const auto& [cle, controle] : controles_memorises()) {
    if (const auto* zone = qobject_cast<const QLineEdit*>(controle)) {
      v[cle] = zone->text().toStdString();
    } else if (const auto* bouton = qobject_cast<const QAbstractButton*>(controle)) {
      v[cle] = ecrire_case(bouton->isChecked());
    } else if (const auto* groupe = qobject_cast<const QButtonGroup*>(controle)) {
      v[cle] = std::to_string(groupe->checkedId());
    }
  }
  // The owner's frame choices, not the ones the frameless format shows in their place.
  if (choix_gardes_) {
    v["Text5"] = choix_gardes_->text5;
    v["Check7"] = ecrire_case(choix_gardes_->check7);
    v["diaporama"] = ecrire_case(choix_gardes_->diaporama);
  }
  v["Dir1"] = ui_.Dir1->dossier().toStdString();
  v["Dir2"] = ui_.Dir2->dossier().toStdString();
  enregistrer_schema(schema_, v);

  // A settings file that cannot be written is not worth keeping the user: say it on stderr.
  const Status ftp = ecrire_liens_ftp(
      lieu_reglages_, {ui_.Text1->text().toStdString(), ui_.Text2->text().toStdString()});
  if (!ftp.ok()) qWarning("%s", ftp.error().c_str());
  const Status album = ecrire_reglages_album(lieu_reglages_, v);
  if (!album.ok()) qWarning("%s", album.error().c_str());
}

void FenetrePrincipale::restaurer_reglages(const ValeursReglages& v) {
  if (v.empty()) return;
  for (const auto& [cle, controle] : controles_memorises()) {
    const auto it = v.find(cle);
    if (it == v.end()) continue;
    if (auto* zone = qobject_cast<QLineEdit*>(controle)) {
      zone->setText(QString::fromStdString(it->second));
    } else if (auto* bouton = qobject_cast<QAbstractButton*>(controle)) {
      if (const auto coche = lire_case(v, cle)) bouton->setChecked(*coche);
    } else if (auto* groupe = qobject_cast<QButtonGroup*>(controle)) {
      const auto id = lire_entier(v, cle, 0, INT_MAX);
      if (QAbstractButton* b = id ? groupe->button(*id) : nullptr) b->setChecked(true);
    }
  }
  // A hand-edited file may hold what the boxes would never accept.
  corriger_text5(false);
  corriger_text6(false);
  format_pages_ = ui_.groupe_option1->checkedId();
  choix_gardes_.reset();
  const ChoixCadres choix = choix_cadres_pour_format(format_pages_, choix_cadres(), choix_gardes_);
  ui_.Text5->setText(QString::fromStdString(choix.text5));
  ui_.Check7->setChecked(choix.check7);
  ui_.diaporama->setChecked(choix.diaporama);
  appliquer_format();
  if (ui_.Check7->isChecked()) ui_.Text5->setEnabled(false);
  ui_.Text1->setEnabled(ui_.Check5->isChecked());
  ui_.Text2->setEnabled(ui_.Check6->isChecked());

  restaurer_schema(v, schema_);
  repeindre_apercus();
}

// The title box, the background preview, the colour editor and the sound's name show the
// restored scheme.
void FenetrePrincipale::repeindre_apercus() {
  couleurs_->controleur().maj_couleur();
  couleurs_->montrer_son();
  const QColor fond = couleur_qt(valeur_fenetre_html(schema_.couleur_fond_html));
  const QColor texte = couleur_qt(valeur_fenetre_html(schema_.couleur_texte_html));
  if (!schema_.fond_image) {
    ui_.Picture2->peindre(fond, texte);
    return;
  }
  const std::string image =
      schema_.fichier_fond.empty() ? chemin_appli_ + "back/modele.gif" : schema_.fichier_fond;
  QImageReader lecteur(QString::fromStdString(image));
  const QImage lue = lecteur.read();
  if (!lue.isNull()) {
    ui_.Picture2->peindre(fond, texte);
    ui_.Picture2->montrer_image(lue);
  }
}

}  // namespace galerion
