// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/case_multiligne.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace galerion {

namespace {
// zone_texte measures the caption with these flags and paintEvent draws it with them, so the
// height asked for matches the text painted.
constexpr int k_drapeaux = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}  // namespace

CaseMultiligne::CaseMultiligne(const QString& texte, QWidget* parent) : QCheckBox(texte, parent) {
  QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The layout gives a width and takes the height that heightForWidth returns for it. The box
  // therefore grows by a line each time its caption wraps, and the Fixed policy stops it
  // stretching beyond that.
  sp.setHeightForWidth(true);
  setSizePolicy(sp);
}

int CaseMultiligne::largeur_indicateur() const {
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect CaseMultiligne::zone_texte(int largeur) const {
  const int x = largeur_indicateur();
  const QRect r =
      fontMetrics().boundingRect(QRect(0, 0, std::max(1, largeur - x), 100000), k_drapeaux, text());
  // The text starts one pixel down, and heightForWidth adds 2. This leaves room for the focus
  // frame, which paintEvent draws one pixel outside the text.
  return {x, 1, std::max(1, largeur - x), r.height()};
}

QSize CaseMultiligne::sizeHint() const {
  // The plain check box's one-line width, with the height the caption needs at that width.
  const QSize une_ligne = QCheckBox::sizeHint();
  return {une_ligne.width(), heightForWidth(une_ligne.width())};
}

QSize CaseMultiligne::minimumSizeHint() const {
  // Room for about a dozen characters a line; the caption wraps below that.
  const int largeur =
      std::min(QCheckBox::sizeHint().width(),
               largeur_indicateur() + fontMetrics().horizontalAdvance(QLatin1Char('x')) * 14);
  // If the indicator plus fourteen 'x' is narrower than the one-line hint, that narrower width
  // becomes the minimum, and heightForWidth returns the taller wrapped height for it.
  return {largeur, heightForWidth(largeur)};
}

int CaseMultiligne::heightForWidth(int largeur) const {
  const int indicateur = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // Never shorter than the indicator or an ordinary check box, so a one-line caption keeps the
  // usual height.
  return std::max({indicateur, zone_texte(largeur).height() + 2, QCheckBox::sizeHint().height()});
}

void CaseMultiligne::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const int cote = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  const int premiere_ligne = fontMetrics().height();
  // Centres the indicator on the first text line, which starts at y = 1. With a 20-pixel line and
  // a 13-pixel box, y = 1 + 3 = 4. The result is clamped to 0 when the box is taller than the
  // line.
  option.rect = QRect(0, std::max(0, 1 + (premiere_ligne - cote) / 2),
                      style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this), cote);
  p.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);

  const QRect texte = zone_texte(width());
  // Passing isEnabled() lets the style draw a disabled caption in the palette's disabled colour.
  style()->drawItemText(&p, texte, k_drapeaux, palette(), isEnabled(), text(),
                        QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = texte.adjusted(-1, -1, 1, 1);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace galerion
