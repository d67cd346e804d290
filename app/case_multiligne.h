// SPDX-License-Identifier: GPL-3.0-or-later
// A check box whose caption wraps onto several lines when the room is narrow, so that the
// long captions of the window still read whole at 1024 × 768 or with larger fonts. The
// caption stays the check box's text.
#pragma once

#include <QCheckBox>

namespace galerion {

class CaseMultiligne : public QCheckBox {
  Q_OBJECT

 public:
  explicit CaseMultiligne(const QString& texte, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largeur) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  int largeur_indicateur() const;  // the box and the gap before the caption
  QRect zone_texte(int largeur) const;
};

}  // namespace galerion
