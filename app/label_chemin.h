// SPDX-License-Identifier: GPL-3.0-or-later
// A label for a folder path: a path too long for the room shows its start and its end
// around "…", so the folder's own name stays readable; the tooltip gives the whole path.
#pragma once

#include <QLabel>

namespace galerion {

class LabelChemin : public QLabel {
  Q_OBJECT

 public:
  explicit LabelChemin(QWidget* parent = nullptr);

  // Shows the path, whole in the tooltip.
  void montrer(const QString& chemin);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace galerion
