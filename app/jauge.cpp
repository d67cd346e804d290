/*
 * Draws the run's progress gauge: regler turns fait out of total into a fraction held between 0
 * and 1 and asks for a repaint, and paintEvent fills a green bar up from the bottom of a grey
 * frame in proportion to that fraction.
 */
#include "app/jauge.h"

#include <QPainter>
#include <algorithm>

namespace galerion {

Jauge::Jauge(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void Jauge::regler(long fait, long total) {
  // Example: fait 30, total 120 gives 0.25; a total of 0 or less gives 0, and fait past total
  // stays at 1.
  fraction_ = total > 0
                  ? std::clamp(static_cast<double>(fait) / static_cast<double>(total), 0.0, 1.0)
                  : 0.0;
  update();
}

QSize Jauge::sizeHint() const { return {18, 184}; }
QSize Jauge::minimumSizeHint() const { return {18, 80}; }

void Jauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect cadre = rect().adjusted(0, 0, -1, -1);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.setBrush(QColor(0xE0, 0xE0, 0xE0));
  p.drawRect(cadre);
  const QRect interieur = cadre.adjusted(1, 1, 0, 0);
  // At least one pixel even at 0, so the bar shows from the run's start.
  const int hauteur =
      std::max(1, static_cast<int>(fraction_ * static_cast<double>(interieur.height())));
  p.fillRect(QRect(interieur.left(), interieur.bottom() - hauteur + 1, interieur.width(), hauteur),
             QColor(0x00, 0xFF, 0x00));
}

}  // namespace galerion
