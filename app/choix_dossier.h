// The folder selectors. A place list (Drive1, Drive2) offers where a Linux user starts from:
// the root, the home folder and the mounted volumes. A folder list (Dir1, Dir2) shows the
// place's folders as a tree that opens like a file manager's; choosing a folder that
// cannot be read is refused and the previous folder stays chosen.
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
  // Shows the place that holds the folder, without signalling a choice.
  void montrer_lieu_de(const QString& dossier);

  // A volume mounted since the start shows the next time the list opens.
  void showPopup() override;

 signals:
  // The user picked a place.
  void lieu_choisi(const QString& lieu);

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

  // Six rows wanted; the list takes whatever height its column leaves.
  QSize sizeHint() const override;

 signals:
  void dossier_change(const QString& dossier);

 private:
  void montrer(const QString& dossier);
  void sur_selection(const QModelIndex& courant);

  QStringList lieux_;
  std::function<void(const QString&)> refus_;
  QFileSystemModel* modele_;
  QString dossier_;
  bool interne_ = false;  // the view is being moved by the program, not by the user
};

}  // namespace galerion
