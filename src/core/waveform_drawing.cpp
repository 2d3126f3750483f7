/*
 * Passes size and range changes to the view, rebuilds its polyline from the pipeline's last
 * render, and asks the window to paint.
 */
#include "core/waveform_drawing.h"

namespace murmitron {

void WaveformDrawing::Resize(int32_t width, int32_t height) {
  // An unchanged size skips the recompute and repaint.
  if (width == view_.Width() && height == view_.Height()) return;
  view_.Resize(width, height);
  Redraw();
}

void WaveformDrawing::ShowRange(int32_t begin, int32_t end) {
  view_.SetVisibleRange(begin, end);
  Redraw();
}

void WaveformDrawing::Redraw() {
  view_.Update(store_, pipeline_.Sound(), pipeline_.Modulators(), pipeline_.Random());
  if (window_ != nullptr) window_->DrawWave();
}

}  // namespace murmitron
