// The drawing area of the curve editor: draws the grid and the curve with a dot on every point,
// and turns mouse presses, moves and releases into the curve's stroke operations.
#pragma once

#include <QWidget>

#include "params/drawn_curve.h"

class QMouseEvent;
class QPaintEvent;

namespace murmitron {

class GraphArea : public QWidget {
  Q_OBJECT

 public:
  GraphArea(DrawnCurve& curve, QWidget* parent);

  // Paints at once.
  void RepaintNow();

 signals:
  // The mouse button that drew on the curve was released.
  void StrokeFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // While a button is held Qt keeps sending moves and the release here even when the pointer
  // has left the area, with coordinates beyond its edges: the deletion by dragging out needs it.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  DrawnCurve& curve_;
};

}  // namespace murmitron
