// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/execution.h"

#include <exception>

#include "generator/generation_run.h"
#include "generator/pool_processus.h"

namespace galerion {

Execution::Execution(AlbumSettings reglages, std::string chemin_appli, AccordDossierSite accord,
                     QObject* parent)
    : QObject(parent), pool_(creer_pool_processus(chemin_appli + "cresizer")) {
  // Registering Bilan lets termine be queued to another thread.
  qRegisterMetaType<Bilan>();
  run_ = std::make_unique<GenerationRun>(std::move(reglages), std::move(chemin_appli),
                                         static_cast<RunObserver&>(*this), *pool_);
  // The agreement is given before any call to demarrer.
  run_->accorder(accord);
}

Execution::~Execution() {
  // The worker captures this, so it must be stopped and joined before the members go.
  demander_arret();
  attendre();
}

void Execution::demarrer() {
  // Assigning over a thread that is still joinable terminates the program, so demarrer is called
  // once per Execution.
  fil_ = std::thread([this] {
    try {
      run_->executer();
    } catch (const std::exception& e) {
      // Nothing may leave the worker: report the fault as a failed run.
      Bilan bilan;
      bilan.message = std::string("Erreur interne pendant la réalisation : ") + e.what();
      fin(bilan);
    } catch (...) {
      Bilan bilan;
      bilan.message = "Erreur interne pendant la réalisation.";
      fin(bilan);
    }
  });
}

void Execution::demander_arret() { run_->demander_arret(); }

void Execution::attendre() {
  if (fil_.joinable()) fil_.join();
}

const AlbumSettings& Execution::reglages() const { return run_->reglages(); }

void Execution::message(const std::string& texte) {
  emit message_recu(QString::fromStdString(texte));
}

void Execution::progression(long fait, long total) {
  // The observer's long counts are widened to qint64 for the signal.
  emit progression_recue(static_cast<qint64>(fait), static_cast<qint64>(total));
}

void Execution::avertissement(const std::string& texte) {
  emit avertissement_recu(QString::fromStdString(texte));
}

void Execution::fin(const Bilan& bilan) { emit termine(bilan); }

}  // namespace galerion
