// The drawing area of the curve editor: draws the grid and the curve with a dot on every point,
// and turns mouse presses, moves and releases into the curve's stroke operations.
#pragma once

#include <QWidget>

#include "engine/graph_curve.h"

class QMouseEvent;
class QPaintEvent;

namespace murmitron {

class GraphArea : public QWidget {
  Q_OBJECT

 public:
  GraphArea(GraphCurve& curve, QWidget* parent);

  // Paints at once, unless a paint is already under way: repairing a damaged curve while
  // painting asks for another paint, which the paint in progress covers.
  void RepaintNow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // While a button is held Qt keeps sending moves and the release here even when the pointer
  // has left the area, with coordinates beyond its edges: the deletion by dragging out needs it.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Normalises the curve and resets one that cannot be drawn (too many points, or no length).
  void PrepareCurve();

  GraphCurve& curve_;
  bool painting_ = false;
};

}  // namespace murmitron
