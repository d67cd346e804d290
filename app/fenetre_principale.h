// SPDX-License-Identifier: GPL-3.0-or-later
// The main window "galerion": the numbered sections the user fills in order, the folder
// displays, the message line, the run's progress bar with its stop button and the launch,
// help and quit buttons. It keeps the values the controls do not show (the colour scheme and chosen
// files), applies the rules that keep the controls consistent, starts a run on a worker
// thread and shows what the run reports.
#pragma once

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controles.h"
#include "app/dialogues.h"
#include "generator/album_settings.h"
#include "generator/dernier_album.h"
#include "generator/generation_run.h"
#include "generator/inventaire_medias.h"
#include "generator/reglages_ini.h"
#include "generator/regles_fenetre.h"

class QBoxLayout;

namespace galerion {

class Execution;
class LiaisonCouleurs;
struct Bilan;

class FenetrePrincipale : public QWidget {
  Q_OBJECT

 public:
  // chemin_appli: the program folder (empty: the executable's folder); dialogues: null for
  // the platform's message boxes; lieu: where data.ini is read and written (default: the
  // program folder, or the user's configuration folder when the program folder is read-only).
  explicit FenetrePrincipale(std::string chemin_appli = {},
                             std::unique_ptr<Dialogues> dialogues = nullptr,
                             std::optional<LieuReglages> lieu = std::nullopt,
                             QWidget* parent = nullptr);
  ~FenetrePrincipale() override;

  const std::string& chemin_appli() const { return chemin_appli_; }
  // The colour scheme and chosen files, kept for the program's life; the colour presets,
  // the colour editor and the media choosers write it, every run reads it.
  ColourScheme& schema() { return schema_; }
  const Controles& controles() const { return ui_; }
  // Section 5 and 8's buttons: presets, colour editor, media choosers.
  LiaisonCouleurs& couleurs() { return *couleurs_; }

  // The choices of the controls as a run takes them.
  AlbumSettings reglages() const;
  bool realisation_en_cours() const { return execution_ != nullptr; }

  // The message line: what the program says, a result the user waited for, or what went
  // wrong (in red).
  enum class Ton { info, succes, erreur };
  void afficher_message(const QString& texte, Ton ton = Ton::info);

 signals:
  // A run starts (the colour editor steps aside) and ends.
  void realisation_commencee();
  void realisation_terminee();
  // The window has closed; the program ends with it.
  void fermee();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Construction of the sections (construction.cpp, media_section.cpp).
  void construire();
  QWidget* section_titre_et_dossiers();
  QWidget* section_format();
  QWidget* section_arriere_plan();
  QWidget* section_proprietes();
  QWidget* section_son();
  QWidget* section_autres();
  QWidget* zone_bas();
  // The window's size on a screen of that size: the sections' preferred size, as tall as
  // the captions need at that width.
  QSize taille_ideale(const QSize& ecran) const;

  // Start-up and quit.
  void demarrer();
  // Once the desktop has framed the window: the frame whole on the screen, centred.
  void garder_dans_l_ecran();
  void quitter_click();

  // The last album's choices, saved when the window closes (reglages_fenetre.cpp).
  struct ControleMemorise {
    const char* cle;
    QObject* controle;  // QLineEdit, check box or option button, QButtonGroup
  };
  std::vector<ControleMemorise> controles_memorises() const;
  void restaurer_reglages(const ValeursReglages& valeurs);
  void enregistrer_reglages();
  void repeindre_apercus();

  // Event rules.
  void connecter_regles();
  void regle_format(int i);
  ChoixCadres choix_cadres() const;
  void appliquer_format();
  void regle_liens_auteur();
  void corriger_text5(bool dire);
  void corriger_text6(bool dire);
  void regle_dossier_photos(const QString& dossier);
  void regle_dossier_web(const QString& dossier);
  void nouveau_dossier_click();
  void aide_click();
  void signaler_refus(const QString& texte);
  // Opens a page or a folder on the desktop; says so, with the path, when the desktop cannot.
  void ouvrir_ou_signaler(const QString& chemin);

  // The run.
  void inventaire_lu(int no, const Result<Inventaire>& inventaire);
  void lancer_click();
  void arreter_click();
  void activer_pour_realisation(bool actif);
  void montrer_progression(qint64 fait, qint64 total);
  void fin_realisation(const Bilan& bilan);

  std::string chemin_appli_;
  std::unique_ptr<Dialogues> dialogues_;
  LieuReglages lieu_reglages_;
  QStringList lieux_;
  QWidget* contenu_ = nullptr;  // the sections, in a scroll area
  Controles ui_;
  ColourScheme schema_;
  int format_pages_ = k_format_cadres;
  // The owner's frame choices while the frameless format imposes its own.
  std::optional<ChoixCadres> choix_gardes_;
  std::size_t nb_photos_ = 0;
  // The photo folder's files are told apart away from the window's thread: a folder of
  // thousands on a network share takes seconds. Only the last folder chosen is counted.
  QThreadPool inventaires_;
  std::shared_ptr<std::atomic<bool>> inventaire_annule_;
  int inventaire_no_ = 0;
  Execution* execution_ = nullptr;
  QStringList avertissements_;
  bool fermer_apres_realisation_ = false;
  bool arret_demande_ = false;
  // The last run's site folder and the page it is best seen from.
  QString rep_web_realise_;
  QString page_realisee_;
  // The owner's word about the site folder, for the run that follows the question only.
  AccordDossierSite accord_;
  std::unique_ptr<LiaisonCouleurs> couleurs_;
  bool cadre_place_ = false;
};

}  // namespace galerion
