// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/label_chemin.h"

#include <QPainter>

namespace galerion {

LabelChemin::LabelChemin(QWidget* parent) : QLabel(parent) {
  // Ignored horizontally: the path's length never sets the label's width, so a long path cannot
  // widen the window; paintEvent elides it instead.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize LabelChemin::minimumSizeHint() const {
  // The narrowest the label may get still holds a short elided path such as "/…/dossier".
  return {fontMetrics().horizontalAdvance(QStringLiteral("/…/dossier")),
          QLabel::minimumSizeHint().height()};
}

void LabelChemin::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect zone = contentsRect();
  p.setPen(palette().color(foregroundRole()));
  p.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter,
             fontMetrics().elidedText(text(), Qt::ElideMiddle, zone.width()));
}

void LabelChemin::montrer(const QString& chemin) {
  setText(chemin);
  setToolTip(chemin);
}

}  // namespace galerion
