// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of a run: the launch button disables the controls the run depends on,
// shows the progress bar with its stop button and starts the run on its worker; the run's reports
// arrive queued on the window's thread; at the end the controls come back and a failure is shown.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <utility>

#include "app/choix_dossier.h"
#include "app/construction_outils.h"
#include "app/execution.h"
#include "app/fenetre_principale.h"
#include "app/resume_fin.h"
#include "generator/dossier_site.h"
#include "generator/formats_pages.h"
#include "generator/resume_bilan.h"

namespace galerion {

void FenetrePrincipale::lancer_click() {
  if (execution_ != nullptr || nb_photos_ == 0) return;
  // The number boxes as their rules make them, even when the click came while typing.
  corriger_text5(true);
  corriger_text6(true);
  if (const auto refus = refus_dossier_site(ui_.Dir2->dossier().toStdString(),
                                            ui_.Dir1->dossier().toStdString())) {
    signaler_refus(QString::fromStdString(*refus));
    return;
  }

  emit realisation_commencee();
  // The launch button goes off: the focus would pass to the next control and select its text.
  if (QWidget* w = focusWidget()) w->clearFocus();
  activer_pour_realisation(false);
  afficher_message({});
  montrer_progression(0, 1);
  avertissements_.clear();
  arret_demande_ = false;
  rep_web_realise_ = ui_.Dir2->dossier();
  page_realisee_ = QString::fromStdString(page_a_ouvrir(reglages()));

  // The run works on a snapshot: controls left enabled only change the next run.
  execution_ = new Execution(reglages(), chemin_appli_, std::exchange(accord_, {}), this);
  connect(
      execution_, &Execution::message_recu, this,
      [this](const QString& texte) { afficher_message(texte); }, Qt::QueuedConnection);
  connect(
      execution_, &Execution::progression_recue, this,
      [this](qint64 fait, qint64 total) { montrer_progression(fait, total); },
      Qt::QueuedConnection);
  connect(
      execution_, &Execution::avertissement_recu, this,
      [this](const QString& t) { avertissements_ << t; }, Qt::QueuedConnection);
  connect(execution_, &Execution::termine, this, &FenetrePrincipale::fin_realisation,
          Qt::QueuedConnection);
  execution_->demarrer();
}

// The controls a run depends on, in the order they are turned off, and on again.
void FenetrePrincipale::activer_pour_realisation(bool actif) {
  const auto& c = ui_;
  // The stop button stands beside the progress, away from the launch button, which stays
  // where it is, off: a second click meant for one never reaches the other.
  c.avancement->setVisible(!actif);
  c.arreter->setVisible(!actif);
  c.arreter->setEnabled(!actif);
  if (!actif) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.quitter,    c.lancer,           c.Dir1,           c.Text5,
             c.Dir2,       c.nouveau_dossier,  c.Titre_album,    c.choix_couleur,
             c.choix_fond, c.Choix_audio,      c.photo_titre,    c.photo_commentaire,
             c.Photo_date, c.titres_diaporama, c.Check1,         c.Check2,
             c.Check3,     c.Check4,           c.Check5,         c.Check6,
             c.Check7,     c.diaporama,        c.Option1[0],     c.Option1[1],
             c.Option1[2], c.adaptatif,        c.adaptatif_seul, c.Text5,
             c.Text6,      c.legendes_etendues, c.legendes_photos, c.videos_live}) {
      w->setEnabled(false);
    }
    return;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{c.quitter, c.Dir1, c.Dir2}) {
    w->setEnabled(true);
  }
  c.nouveau_dossier->setEnabled(true);
  // The photo folder may have changed during the run (the place lists stay live).
  c.lancer->setEnabled(nb_photos_ > 0);
  for (QWidget* w : std::initializer_list<QWidget*>{c.Text5, c.Titre_album}) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           c.choix_fond, c.Choix_audio,      c.choix_couleur, c.photo_titre, c.photo_commentaire,
           c.Photo_date, c.titres_diaporama, c.Check1,        c.Check2,      c.Check3,
           c.Check4,     c.Check5,           c.Check6,        c.Check7,      c.diaporama,
           c.Option1[0], c.Option1[1],       c.Option1[2],    c.Text5,       c.Text6,
           c.adaptatif,  c.legendes_etendues, c.legendes_photos, c.videos_live}) {
    w->setEnabled(true);
  }
  c.adaptatif_seul->setEnabled(c.adaptatif->isChecked());
  regle_liens_auteur();
}

void FenetrePrincipale::arreter_click() {
  if (execution_ == nullptr) return;
  arret_demande_ = true;
  execution_->demander_arret();
  ui_.arreter->setEnabled(false);
  afficher_message(u8("Arrêt demandé : la réalisation s'arrête après la page en cours…"));
}

// One figure, the share of the whole run done; the message line says what is being done.
void FenetrePrincipale::montrer_progression(qint64 fait, qint64 total) {
  const qint64 pour_mille = total > 0 ? std::clamp<qint64>(fait * 1000 / total, 0, 1000) : 0;
  ui_.avancement->setValue(static_cast<int>(pour_mille));
}

void FenetrePrincipale::fin_realisation(const Bilan& bilan) {
  if (execution_ == nullptr) return;
  execution_->attendre();
  ui_.Text5->setText(QString::fromStdString(execution_->reglages().Text5));
  execution_->deleteLater();
  execution_ = nullptr;

  activer_pour_realisation(true);
  if (const std::string question = question_accord_dossier(rep_web_realise_.toStdString(), bilan);
      !question.empty() && !fermer_apres_realisation_) {
    // The run stopped before writing anything: it starts again once the owner agrees.
    if (dialogues_->confirmer(this, QString::fromStdString(question))) {
      accord_ = {.remplacer = true, .dossier_occupe = true};
      lancer_click();
      return;
    }
    afficher_message(u8("Réalisation annulée : rien n'a été écrit dans le dossier du site."));
    emit realisation_terminee();
    return;
  }
  afficher_message(QString::fromStdString(bilan.message), bilan.reussi     ? Ton::succes
                                                          : arret_demande_ ? Ton::info
                                                                           : Ton::erreur);
  const QString entree = rep_web_realise_ + page_realisee_;
  // The summary takes the message line's place, with the message in it: the window keeps its
  // height.
  ui_.resume_fin->montrer(resumer_bilan(bilan), QString::fromStdString(bilan.message),
                          QFileInfo::exists(entree));
  ui_.zone_message->hide();
  emit realisation_terminee();

  if (fermer_apres_realisation_) {
    close();
    return;
  }
  QString rapport;
  // A stop the user asked for needs no alert; the summary says where the run stopped.
  if (!bilan.reussi && !arret_demande_) rapport = QString::fromStdString(bilan.message);
  if (!avertissements_.isEmpty()) {
    if (!rapport.isEmpty()) rapport += QStringLiteral("\n\n");
    rapport += avertissements_.join(QLatin1Char('\n'));
  }
  if (!rapport.isEmpty()) dialogues_->signaler(this, rapport);
}

}  // namespace galerion
