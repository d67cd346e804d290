// The main window "galerion": the nine numbered sections the user fills in order, the
// folder displays, the message line, the progress gauge and the launch, help and quit
// buttons. It keeps the values the controls do not show (the colour scheme and chosen
// files), applies the rules that keep the controls consistent, starts a run on a worker
// thread and shows what the run reports.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/controles.h"
#include "app/dialogues.h"
#include "generator/album_settings.h"
#include "generator/reglages_ini.h"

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

  void afficher_message(const QString& texte);

 signals:
  // A run starts (the colour editor steps aside) and ends.
  void realisation_commencee();
  void realisation_terminee();
  // The window has closed; the program ends with it.
  void fermee();

 protected:
  void closeEvent(QCloseEvent* event) override;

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
  void quitter_click();

  // Event rules.
  void connecter_regles();
  void regle_format(int i);
  void appliquer_dependances();
  void regle_duree();
  void regle_dossier_photos(const QString& dossier);
  void regle_dossier_web(const QString& dossier);
  void nouveau_dossier_click();
  void aide_click();
  void signaler_refus(const QString& texte);

  // The run.
  void lancer_click();
  void activer_pour_realisation(bool actif);
  void fin_realisation(const Bilan& bilan);

  std::string chemin_appli_;
  std::unique_ptr<Dialogues> dialogues_;
  LieuReglages lieu_reglages_;
  QStringList lieux_;
  QWidget* contenu_ = nullptr;  // the sections, in a scroll area
  Controles ui_;
  ColourScheme schema_;
  int format_pages_ = k_format_cadres;
  std::size_t nb_photos_ = 0;
  Execution* execution_ = nullptr;
  QStringList avertissements_;
  bool fermer_apres_realisation_ = false;
  std::unique_ptr<LiaisonCouleurs> couleurs_;
};

}  // namespace galerion
