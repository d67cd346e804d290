// SPDX-License-Identifier: GPL-3.0-or-later
// The background preview box (Picture2): a white box that shows the chosen page colour or
// background image with the word "TITRE" printed at its top-left corner.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace galerion {

class ApercuFond : public QWidget {
  Q_OBJECT

 public:
  explicit ApercuFond(QWidget* parent = nullptr);

  // Plain background, no image, "TITRE" in texte.
  void peindre(const QColor& fond, const QColor& texte);
  // Keeps what the box shows and prints "TITRE" over it in texte.
  void ecrire_titre(const QColor& texte);
  // The image at the top-left corner at its own size, clipped by the box, with "TITRE" in
  // the box's current text colour.
  void montrer_image(const QImage& image);

  QColor fond() const { return fond_; }
  QColor texte() const { return texte_; }
  const QImage& image() const { return image_; }
  bool titre_visible() const { return titre_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fond_ = Qt::white;
  QColor texte_ = Qt::black;
  QImage image_;
  bool titre_ = false;
};

}  // namespace galerion
