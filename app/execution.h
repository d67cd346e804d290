// SPDX-License-Identifier: GPL-3.0-or-later
// One generation run started from the window: the core's GenerationRun on a worker thread,
// its observer calls turned into signals that reach the window's thread queued, so the
// window stays responsive without pumping events and never touches a widget from the
// worker.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <thread>

#include "generator/album_settings.h"
#include "generator/generation_run.h"
#include "generator/observateur_realisation.h"

Q_DECLARE_METATYPE(galerion::Bilan)

namespace galerion {

class ResizerPool;

class Execution : public QObject, private RunObserver {
  Q_OBJECT

 public:
  // reglages: the snapshot the run works on; chemin_appli: program folder, trailing "/";
  // accord: what the owner agreed to about the site folder.
  Execution(AlbumSettings reglages, std::string chemin_appli, AccordDossierSite accord,
            QObject* parent = nullptr);
  // Asks the run to stop and waits for the worker.
  ~Execution() override;

  void demarrer();
  // The run stops after the step under way (pages are written whole).
  void demander_arret();
  // Waits for the worker to end; call after termine.
  void attendre();

  // The settings as the run normalised them (Text5); valid once the run has ended.
  const AlbumSettings& reglages() const;

 signals:
  void message_recu(const QString& texte);
  void progression_recue(qint64 fait, qint64 total);
  void avertissement_recu(const QString& texte);
  void termine(const galerion::Bilan& bilan);

 private:
  // RunObserver, called on the worker thread.
  void message(const std::string& texte) override;
  void progression(long fait, long total) override;
  void avertissement(const std::string& texte) override;
  void fin(const Bilan& bilan) override;

  std::unique_ptr<ResizerPool> pool_;
  std::unique_ptr<GenerationRun> run_;
  std::thread fil_;
};

}  // namespace galerion
