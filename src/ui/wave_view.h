// The strip under the tab pages that draws the core's waveform polyline: part of the sound, all
// of it, or one modulation source's curve. The core computes the points; this only paints them.
#pragma once

#include <QWidget>

#include "core/murmitron_core.h"
#include "ui/time_marks.h"

class QPaintEvent;
class QResizeEvent;

namespace murmitron {

class WaveView : public QWidget {
  Q_OBJECT

 public:
  // Reads core.Waveform().Polyline() at every paint; the window calls update() after each redraw.
  // The view starts at the start size's surface and grows with the window; the core computes the
  // polyline for the size it has.
  WaveView(MurmitronCore& core, QWidget* parent);
  QSize sizeHint() const override;

  // Marks drawn over the polyline (the cursor, the playing position) and the stretch of the
  // sound the core draws; none until given.
  void ShowMarks(const TimeMarks* marks) { marks_ = marks; }
  // The sample a column shows and the column of a sample, as the checked choice draws them:
  // the zoomed window's every second sample, or the stretch over the width.
  double SampleAtX(double x) const;
  double XOfSample(double sample) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The first sample of the zoomed window, within the stretch shown.
  double ZoomStart() const;

  MurmitronCore& core_;
  const TimeMarks* marks_ = nullptr;
};

}  // namespace murmitron
