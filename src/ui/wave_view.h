// The strip under the tab pages that draws the core's waveform polyline: part of the sound, all
// of it, or one modulation source's curve. The core computes the points; this only paints them.
#pragma once

#include <QWidget>

#include "core/murmitron_core.h"

class QPaintEvent;

namespace murmitron {

class WaveView : public QWidget {
  Q_OBJECT

 public:
  // Reads core.WavePolyline() at every paint; the window calls update() after each
  // WavePaintBoxPaint.
  WaveView(const MurmitronCore& core, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const MurmitronCore& core_;
};

}  // namespace murmitron
