// The window side of a run: the launch button disables the controls the run depends on,
// shows the gauge and starts the run on its worker; the run's reports arrive queued on the
// window's thread; at the end the controls come back and a failure is shown.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/choix_dossier.h"
#include "app/construction_outils.h"
#include "app/execution.h"
#include "app/fenetre_principale.h"
#include "app/jauge.h"

namespace galerion {

void FenetrePrincipale::lancer_click() {
  if (execution_ != nullptr || nb_photos_ == 0) return;
  emit realisation_commencee();
  activer_pour_realisation(false);
  ui_.Shape1->regler(0, 1);
  ui_.Shape1->show();
  ui_.avancement->show();
  avertissements_.clear();

  // The run works on a snapshot: controls left enabled only change the next run.
  execution_ = new Execution(reglages(), chemin_appli_, this);
  connect(execution_, &Execution::message_recu, this, &FenetrePrincipale::afficher_message,
          Qt::QueuedConnection);
  connect(
      execution_, &Execution::progression_recue, this,
      [this](qint64 fait, qint64 total) {
        ui_.Shape1->regler(static_cast<long>(fait), static_cast<long>(total));
      },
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
  if (!actif) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.quitter,    c.lancer,           c.Dir1,           c.Text5,
             c.Dir2,       c.nouveau_dossier,  c.Titre_album,    c.choix_couleur,
             c.choix_fond, c.Choix_audio,      c.photo_titre,    c.photo_commentaire,
             c.Photo_date, c.titres_diaporama, c.Check1,         c.Check2,
             c.Check3,     c.Check4,           c.Check5,         c.Check6,
             c.Check7,     c.diaporama,        c.Option1[0],     c.Option1[1],
             c.Option1[2], c.adaptatif,        c.adaptatif_seul, c.Text5,
             c.Text6}) {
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
  c.Shape1->hide();
  c.avancement->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{
           c.choix_fond, c.Choix_audio,      c.choix_couleur, c.photo_titre, c.photo_commentaire,
           c.Photo_date, c.titres_diaporama, c.Check1,        c.Check2,      c.Check3,
           c.Check4,     c.Check5,           c.Check6,        c.Check7,      c.diaporama,
           c.Option1[0], c.Option1[1],       c.Option1[2],    c.Text5,       c.Text6,
           c.adaptatif}) {
    w->setEnabled(true);
  }
  // Back to what the format and Check7 allow: a frameless album keeps its frame-only
  // controls off after a run too.
  appliquer_dependances();
}

void FenetrePrincipale::fin_realisation(const Bilan& bilan) {
  if (execution_ == nullptr) return;
  execution_->attendre();
  ui_.Text5->setText(QString::fromStdString(execution_->reglages().Text5));
  execution_->deleteLater();
  execution_ = nullptr;

  activer_pour_realisation(true);
  afficher_message(QString::fromStdString(bilan.message));
  emit realisation_terminee();

  if (fermer_apres_realisation_) {
    close();
    return;
  }
  QString rapport;
  if (!bilan.reussi) rapport = QString::fromStdString(bilan.message);
  if (!avertissements_.isEmpty()) {
    if (!rapport.isEmpty()) rapport += QStringLiteral("\n\n");
    rapport += avertissements_.join(QLatin1Char('\n'));
  }
  if (!rapport.isEmpty()) dialogues_->signaler(this, rapport);
}

}  // namespace galerion
