// SPDX-License-Identifier: GPL-3.0-or-later
// One publication started from the window: the core's publier() on a worker thread, its
// observer calls turned into signals that reach the window's thread queued.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "publication/publication.h"
#include "publication/transfert_curl.h"

Q_DECLARE_METATYPE(galerion::AvancementPublication)
Q_DECLARE_METATYPE(galerion::BilanPublication)

namespace galerion {

using FabriqueTransfert = std::function<std::unique_ptr<Transfert>(OptionsTransfert)>;

class ExecutionPublication : public QObject, private ObservateurPublication {
  Q_OBJECT

 public:
  ExecutionPublication(DemandePublication demande, OptionsTransfert options,
                       const FabriqueTransfert& fabrique, QObject* parent = nullptr);
  // Asks the publication to stop and waits for the worker.
  ~ExecutionPublication() override;

  void demarrer();
  void demander_arret() { arret_ = true; }

 signals:
  void message_recu(const QString& texte);
  void progression_recue(const galerion::AvancementPublication& avancement);
  void avertissement_recu(const QString& texte);
  void termine(const galerion::BilanPublication& bilan);

 private:
  void message(const std::string& texte) override;
  void progression(const AvancementPublication& avancement) override;
  void avertissement(const std::string& texte) override;

  DemandePublication demande_;
  std::vector<std::unique_ptr<Transfert>> connexions_;
  std::atomic<bool> arret_{false};
  std::thread fil_;
};

}  // namespace galerion
