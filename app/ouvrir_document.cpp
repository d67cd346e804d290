// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ouvrir_document.h"

#include <QObject>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <utility>

namespace galerion {

// Exit statuses 2 to 5 each get their own reason. Any other status gets a generic message that
// shows the number.
QString raison_xdg_open(int statut) {
  switch (statut) {
    case 2:
      return QString::fromUtf8("il n'existe pas");
    case 3:
      return QString::fromUtf8(
          "aucun programme du bureau ne sait l'ouvrir (pas de navigateur ou de gestionnaire de "
          "fichiers installé ou choisi par défaut)");
    case 4:
      return QString::fromUtf8("le programme du bureau chargé de l'ouvrir a échoué");
    case 5:
      return QString::fromUtf8("sa lecture n'est pas permise");
    default:
      return QString::fromUtf8("xdg-open s'est arrêté sur l'erreur %1").arg(statut);
  }
}

void ouvrir_document(const QString& chemin, QObject* contexte, SiEchec si_echec,
                     std::chrono::milliseconds attente) {
  // No parent: the browser that xdg-open starts may outlive the window, and a QProcess kills
  // its process when it goes. The object goes when its process does.
  auto* processus = new QProcess;
  processus->setProgram(QStringLiteral("xdg-open"));
  processus->setArguments({chemin});
  processus->setStandardOutputFile(QProcess::nullDevice());
  processus->setStandardErrorFile(QProcess::nullDevice());
  // The object is freed when its process ends, or when it never starts, since finished does not
  // follow a failure to start.
  QObject::connect(processus, &QProcess::finished, processus, &QObject::deleteLater);
  QObject::connect(processus, &QProcess::errorOccurred, processus,
                   [processus](QProcess::ProcessError erreur) {
                     if (erreur == QProcess::FailedToStart) processus->deleteLater();
                   });

  // Said once; nothing more once the wait is over.
  auto dit = std::make_shared<bool>(false);
  // Every copy of dire shares dit, so whichever of the handlers or the timer runs first decides
  // for all of them. si_echec is moved into the closure.
  auto dire = [dit, si_echec = std::move(si_echec)](const QString& raison) {
    if (*dit) return;
    *dit = true;
    if (si_echec) si_echec(raison);
  };
  // Using contexte as the receiver drops the connection when contexte is destroyed, so si_echec is
  // never called after that.
  QObject::connect(
      processus, &QProcess::errorOccurred, contexte, [dire](QProcess::ProcessError erreur) {
        if (erreur != QProcess::FailedToStart) return;
        dire(
            QString::fromUtf8("le programme xdg-open, qui ouvre les documents du bureau, est "
                              "introuvable (paquet xdg-utils)"));
      });
  // A crash or a nonzero status is reported. A status of 0 only closes the window for reporting.
  QObject::connect(processus, &QProcess::finished, contexte,
                   [dire, dit](int statut, QProcess::ExitStatus fin) {
                     if (fin == QProcess::CrashExit) {
                       dire(QString::fromUtf8("xdg-open s'est arrêté brutalement"));
                     } else if (statut != 0) {
                       dire(raison_xdg_open(statut));
                     }
                     *dit = true;
                   });
  // After attente, dit is set, so a failure that comes later is silent. With the default 10
  // seconds, a failing exit at 12 seconds says nothing.
  QTimer::singleShot(attente, contexte, [dit] { *dit = true; });
  // The process starts only after every connection is in place, so an immediate FailedToStart
  // still reaches both handlers.
  processus->start();
}

}  // namespace galerion
