// The waveform view as the window drives it: the polyline it paints, the size of its surface and
// the stretch of the sound it shows. Every change draws again from the sound and the modulators
// as the last render or redraw left them, and tells the window to paint.
#pragma once

#include <cstdint>
#include <vector>

#include "core/devices.h"
#include "core/render_pipeline.h"
#include "core/waveform_view.h"
#include "params/parameter_store.h"

namespace murmitron {

class WaveformDrawing {
 public:
  // view is the session's, so that a restart puts it back with the rest of the session.
  WaveformDrawing(WaveformView& view, const ParameterStore& store, const RenderPipeline& pipeline,
                  CoreWindow* window)
      : view_(view), store_(store), pipeline_(pipeline), window_(window) {}

  const std::vector<WavePoint>& Polyline() const { return view_.Polyline(); }
  // The view's drawing surface took a new size: the polyline is computed again for it.
  void Resize(int32_t width, int32_t height);
  // Draws samples [begin, end) of the sound across the view from now on (the whole sound when
  // end <= begin).
  void ShowRange(int32_t begin, int32_t end);
  // Draws again for the view choice checked now.
  void Redraw();

 private:
  WaveformView& view_;
  const ParameterStore& store_;
  const RenderPipeline& pipeline_;
  CoreWindow* window_;
};

}  // namespace murmitron
