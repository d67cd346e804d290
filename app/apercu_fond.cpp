// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/apercu_fond.h"

#include <QPainter>

namespace galerion {

// Widens with its row but keeps its preferred height, and never shrinks below 80 × 40.
ApercuFond::ApercuFond(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setMinimumSize(80, 40);
}

void ApercuFond::peindre(const QColor& fond, const QColor& texte) {
  fond_ = fond;
  texte_ = texte;
  // A plain colour drops any image shown before, while ecrire_titre leaves the image in place.
  image_ = QImage();
  titre_ = true;
  update();
}

void ApercuFond::ecrire_titre(const QColor& texte) {
  texte_ = texte;
  titre_ = true;
  update();
}

void ApercuFond::montrer_image(const QImage& image) {
  image_ = image;
  titre_ = true;
  update();
}

QSize ApercuFond::sizeHint() const { return {160, 56}; }

void ApercuFond::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The fill comes first, so around an image smaller than the box the fond_ colour still shows.
  // titre_ starts false, so "TITRE" appears only after one of the three setters has been called.
  p.fillRect(rect(), fond_);
  if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);
  if (titre_) {
    QFont police = font();
    police.setBold(true);
    police.setPointSizeF(9.75);
    p.setFont(police);
    p.setPen(texte_);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("TITRE"));
  }
  p.setPen(QColor(0x80, 0x80, 0x80));
  // drawRect with a one-pixel pen covers width + 1 pixels. Shrinking the rectangle by one keeps
  // the right and bottom edges of the frame inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace galerion
