// The waveform view's values: a polyline of one point per pixel column (and one past the last)
// showing part of the sound, all of it, or the curve of one modulation source.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/modulation.h"
#include "engine/random.h"
#include "engine/sample_buffer.h"
#include "params/parameter_store.h"

namespace murmitron {

// The view's drawing surface at the window's start size, and one point of its polyline. The
// surface grows with the window; the polyline follows its size.
inline constexpr int32_t kWaveViewWidth = 553;
inline constexpr int32_t kWaveViewHeight = 73;
struct WavePoint {
  int32_t X = 0;
  int32_t Y = 0;
};

class WaveformView {
 public:
  WaveformView() { polyline_.reserve(kWaveViewWidth + 1); }

  // The drawing surface's size in pixels, W x H; at least 1 x 1.
  void Resize(int32_t width, int32_t height);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The stretch of the sound drawn, samples [begin, end), as the whole sound is drawn: the
  // zoomed window and the full view within it, the envelopes over the width as they run over
  // that stretch, the LFOs at its sample positions. The whole sound when end <= begin, as at
  // the start; held to the sound's length at every update.
  void SetVisibleRange(int32_t begin, int32_t end);

  // Recomputes the polyline for the view choice checked in the store. The random sources only
  // read the generator, so they get a copy of it.
  void Update(const ParameterStore& store, const SampleBuffer& sound,
              const ModulatorParams& modulators, RandomGenerator random);
  // W + 1 points, column i at X = i; empty while no view choice is checked.
  const std::vector<WavePoint>& Polyline() const { return polyline_; }

 private:
  std::vector<WavePoint> polyline_;
  int32_t width_ = kWaveViewWidth;
  int32_t height_ = kWaveViewHeight;
  int32_t rangeBegin_ = 0;
  int32_t rangeEnd_ = 0;
};

}  // namespace murmitron
