// Zooming and scrolling a view of the sound in time with the mouse: Ctrl+wheel zooms around the
// pointer, the wheel scrolls, a drag moves the stretch along (or, on the spectrum's time strip,
// moves the cursor), a click puts the cursor there and a double click takes it away.
#pragma once

#include <QObject>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace murmitron {

class SoundViews;

class TimeNavigation : public QObject {
  Q_OBJECT

 public:
  enum class Drag { kScrolls, kMovesCursor };
  // sampleAt turns an x on the target into a sample; inside tells which points of the target
  // belong to its time axis (all of them when null).
  TimeNavigation(SoundViews& views, QWidget* target, Drag drag,
                 std::function<double(double)> sampleAt,
                 std::function<bool(const QPointF&)> inside = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SoundViews& views_;
  QWidget* target_;
  Drag drag_;
  std::function<double(double)> sampleAt_;
  std::function<bool(const QPointF&)> inside_;
  std::optional<QPointF> pressed_;
  int32_t pressedBegin_ = 0;
  bool dragging_ = false;
};

}  // namespace murmitron
