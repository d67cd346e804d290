// The run's progress gauge: a grey frame (Shape1) in which a green bar (Shape2) grows
// upward from the bottom as the run advances.
#pragma once

#include <QWidget>

namespace galerion {

class Jauge : public QWidget {
  Q_OBJECT

 public:
  explicit Jauge(QWidget* parent = nullptr);

  // fait out of total steps; the bar keeps at least one pixel, as at the start of a run.
  void regler(long fait, long total);
  double fraction() const { return fraction_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0.0;
};

}  // namespace galerion
