// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run, under the message line: how many photos the site holds, the photos
// left out with their reason, why the run stopped early, and two buttons: "Voir le site"
// opens the site's entry page in the browser, "Ouvrir le dossier" the site's folder.
#pragma once

#include <QFrame>

#include "generator/resume_bilan.h"

class QLabel;
class QPushButton;

namespace galerion {

class ResumeFin : public QFrame {
  Q_OBJECT

 public:
  explicit ResumeFin(QWidget* parent = nullptr);

  // Shows the summary beside the run's last message; site_visible: the entry page exists.
  void montrer(const ResumeBilan& resume, const QString& message, bool site_visible);

 signals:
  void voir_site();
  void ouvrir_dossier();

 private:
  QLabel* titre_;
  QLabel* message_;
  QLabel* details_;
  QPushButton* voir_;
  QPushButton* dossier_;
};

}  // namespace galerion
