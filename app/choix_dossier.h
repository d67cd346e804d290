// SPDX-License-Identifier: GPL-3.0-or-later
// The folder selectors. A place list (Drive1, Drive2) offers where a Linux user starts from:
// the root, the home folder, the pictures folder and the mounted volumes; its field shows the
// chosen folder's path and takes a path typed or pasted there. A folder list (Dir1, Dir2)
// shows the place's folders as a tree that opens like a file manager's; choosing a folder
// that cannot be read is refused and the previous folder stays chosen.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <functional>

class QFileSystemModel;

namespace galerion {

// The starting places of this system, each with a trailing "/".
QStringList lieux_systeme();

class ListeLieux : public QComboBox {
  Q_OBJECT

 public:
  explicit ListeLieux(const QStringList& lieux, QWidget* parent = nullptr);

  QString lieu() const;
  // Shows the place that holds the folder, and the folder's path in the field, without
  // signalling a choice.
  void montrer_lieu_de(const QString& dossier);

  // A volume mounted since the start shows the next time the list opens.
  void showPopup() override;

 signals:
  // The user picked a place.
  void lieu_choisi(const QString& lieu);
  // The user typed or pasted a path into the field and pressed Enter.
  void chemin_tape(const QString& texte);
  // The user left the field without Enter: it shows the chosen folder again.
  void saisie_quittee();

 private:
  void remplir();

  QStringList lieux_;
};

class ListeDossiers : public QTreeView {
  Q_OBJECT

 public:
  // refus: shows why a folder was refused (the system's reason, in French).
  ListeDossiers(const QStringList& lieux, std::function<void(const QString&)> refus,
                QWidget* parent = nullptr);

  // The chosen folder, trailing "/"; empty before the first choice.
  QString dossier() const { return dossier_; }

  // Chooses a folder: refused (false, reported, nothing changes) when it cannot be read.
  // Signals dossier_change whenever the choice is accepted.
  bool aller_a(const QString& chemin);

  // Four rows wanted; the list takes whatever height its column leaves.
  QSize sizeHint() const override;
  // The folder rows the list shows whole at its present height.
  int rangees_visibles() const;

 signals:
  void dossier_change(const QString& dossier);

 private:
  void montrer(const QString& dossier);
  int hauteur_rangee() const;
  void sur_selection(const QModelIndex& courant);

  QStringList lieux_;
  std::function<void(const QString&)> refus_;
  QFileSystemModel* modele_;
  QString dossier_;
  bool interne_ = false;  // the view is being moved by the program, not by the user
};

}  // namespace galerion
