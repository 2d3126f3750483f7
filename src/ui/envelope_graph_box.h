// The curve editor: a raised panel with a drawing area showing one graph curve over a grid, and
// buttons that reset, invert and reverse it. Pressing anywhere in the area with any mouse button
// grabs the nearest point or inserts one; dragging moves it, and dragging an inner point far
// above or below the area deletes it. The curve belongs to the core; the editor only shows it
// and feeds it the mouse.
#pragma once

#include <QFrame>
#include <cstdint>

#include "params/drawn_curve.h"

class QPushButton;
class QResizeEvent;

namespace murmitron {

class GraphArea;

class EnvelopeGraphBox : public QFrame {
  Q_OBJECT

 public:
  // Hooks the curve's OnRepaint to this editor until it is destroyed.
  explicit EnvelopeGraphBox(DrawnCurve& curve, QWidget* parent = nullptr);
  ~EnvelopeGraphBox() override;

  QWidget* GraphBox() const;
  QPushButton* ResetButton() const { return resetButton_; }
  QPushButton* InvertButton() const { return invertButton_; }
  QPushButton* ReverseButton() const { return reverseButton_; }

  // The drawing area keeps a fixed margin to the buttons and to the panel's right and bottom.
  void PlaceDrawingArea();

 signals:
  // A stroke on the curve ended with the mouse button's release (the buttons do not send it).
  void CurveDrawn();
  // A button changed the curve; what names the change.
  void CurveEdited(const QString& what);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  DrawnCurve& curve_;
  GraphArea* graphBox_;
  QPushButton* resetButton_;
  QPushButton* invertButton_;
  QPushButton* reverseButton_;
};

}  // namespace murmitron
