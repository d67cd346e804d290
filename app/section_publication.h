// SPDX-License-Identifier: GPL-3.0-or-later
// Section "10 - Publication" of the main window: the address and user of the destination, a
// password field with "Retenir le mot de passe" (the desktop's keyring), "Publier le site",
// the progress (files and bytes sent, files sent again, current file) with "Arrêter", and the
// final account. A password that is needed and not given is asked for before connecting (FTP
// always, SFTP without a key or once the server refused the keys). An unknown SFTP host key
// is put to the user through the window's dialogs; accepted, it is recorded in
// ~/.ssh/known_hosts and the publication starts again.
//
// Object names, for tests and the album's saved settings: publication_adresse,
// publication_utilisateur, publication_mot_de_passe, publication_retenir,
// publication_publier, publication_arreter, publication_avancement, publication_etat.
#pragma once

#include <QGroupBox>
#include <functional>
#include <memory>
#include <string>

#include "app/execution_publication.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace galerion {

class Dialogues;
class FenetrePrincipale;
class Trousseau;

class SectionPublication : public QGroupBox {
  Q_OBJECT

 public:
  // dossier_site: the site folder at the moment of publishing.
  SectionPublication(QWidget* parent, Dialogues& dialogues,
                     std::function<std::string()> dossier_site,
                     std::unique_ptr<Trousseau> trousseau,
                     FabriqueTransfert fabrique = creer_transfert_curl, Reprises reprises = {});
  ~SectionPublication() override;

  bool publication_en_cours() const { return execution_ != nullptr; }
  // The site changed: the last publication's account and progress no longer speak of it.
  void oublier_derniere_publication();

 signals:
  void publication_commencee();
  void publication_terminee(bool reussie);

 private:
  void publier_click(const std::string& empreinte_acceptee = {});
  void arreter_click();
  void afficher(const AvancementPublication& a);
  void fin(const BilanPublication& bilan);
  // Says why the password is needed and puts the cursor in its field.
  void demander_mot_de_passe(const QString& texte);

  Dialogues& dialogues_;
  std::function<std::string()> dossier_site_;
  std::unique_ptr<Trousseau> trousseau_;
  FabriqueTransfert fabrique_;
  Reprises reprises_;
  QLineEdit* adresse_ = nullptr;
  QLineEdit* utilisateur_ = nullptr;
  QLineEdit* mot_de_passe_ = nullptr;
  QCheckBox* retenir_ = nullptr;
  QPushButton* publier_ = nullptr;
  QPushButton* arreter_ = nullptr;
  QProgressBar* avancement_ = nullptr;
  QLabel* etat_ = nullptr;
  ExecutionPublication* execution_ = nullptr;
  Destination destination_;  // of the publication under way
  std::string mot_de_passe_envoye_;
};

// Builds the section for the main window and ties it to the window's runs: no publishing
// while the pages are being made.
QWidget* creer_section_publication(FenetrePrincipale& fenetre, QWidget* parent,
                                   Dialogues& dialogues);

}  // namespace galerion
