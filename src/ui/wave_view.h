// The strip under the tab pages that draws the core's waveform polyline: part of the sound, all
// of it, or one modulation source's curve. The core computes the points; this only paints them.
#pragma once

#include <QWidget>

#include "core/murmitron_core.h"

class QPaintEvent;
class QResizeEvent;

namespace murmitron {

class WaveView : public QWidget {
  Q_OBJECT

 public:
  // Reads core.WavePolyline() at every paint; the window calls update() after each redraw. The
  // view starts at the start size's surface and grows with the window; the core computes the
  // polyline for the size it has.
  WaveView(MurmitronCore& core, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  MurmitronCore& core_;
};

}  // namespace murmitron
