// SPDX-License-Identifier: GPL-3.0-or-later
// The caption window "Légendes des photos": the photos of the chosen folder with a thumbnail
// each and their title and comment as the next run would publish them, with the source of
// each. Typing a title or comment and saving writes it into the photo's sidecar
// "NAME.ext.xmp"; the photo itself is never written.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "app/dialogues.h"
#include "legendes/depot_xmp.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace galerion {

class ModeleLegendes;

class FenetreLegendes : public QWidget {
  Q_OBJECT

 public:
  // dossier: the photo folder; etendues: every caption source, or the XP tags only (the main
  // window's setting). The dialogs go through `dialogues`, which must outlive the window.
  // chemin_appli: the program folder, whose resizer makes the thumbnails of HEIF photos and
  // videos (empty: the executable's folder).
  FenetreLegendes(const QString& dossier, bool etendues, Dialogues& dialogues,
                  const std::string& chemin_appli = {}, const DepotXmp& depot = depot_xmp_exempi(),
                  QWidget* parent = nullptr);
  ~FenetreLegendes() override;

  const QString& dossier() const { return dossier_; }
  ModeleLegendes* modele() const { return modele_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ligne_choisie();
  void montrer_ligne(int ligne);
  void zone_visible();
  void enregistrer();

  QString dossier_;
  Dialogues& dialogues_;
  ModeleLegendes* modele_ = nullptr;
  QLabel* nombre_ = nullptr;
  QTableView* liste_ = nullptr;
  QLabel* photo_ = nullptr;
  QLineEdit* titre_ = nullptr;
  QPlainTextEdit* commentaire_ = nullptr;
  QPushButton* enregistrer_ = nullptr;
  int ligne_ = -1;
  bool remplissage_ = false;  // the editors are being filled, not typed into
};

// Opens the caption window for the folder, or brings forward the one already open on it.
FenetreLegendes* ouvrir_fenetre_legendes(QWidget* principale, const QString& dossier, bool etendues,
                                         Dialogues& dialogues, const std::string& chemin_appli);

}  // namespace galerion
