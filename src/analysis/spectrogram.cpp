/*
 * Builds the spectrogram from a window chosen by the sound's length. Frames step a quarter window
 * apart, and each frame's Hann power spectrum is written in floored dB as one row.
 */
#include "analysis/spectrogram.h"

#include <cmath>

#include "analysis/decibels.h"
#include "analysis/real_fft.h"
#include "engine/sample_buffer.h"

namespace murmitron::analysis {

int32_t SpectrogramWindowFor(int32_t count) {
  const double wanted = static_cast<double>(count) / kSpectrogramFramesWanted;
  int32_t window = kSmallestSpectrogramWindow;
  while (window < kLargestSpectrogramWindow && window * 1.5 < wanted) window *= 2;
  return window;
}

double Spectrogram::BinHz() const {
  return Window > 0 ? static_cast<double>(kSampleRate) / Window : 0.0;
}

Spectrogram ComputeSpectrogram(std::span<const int16_t> sound, const std::atomic<bool>* stop) {
  Spectrogram result;
  const int32_t count = static_cast<int32_t>(sound.size());
  result.Window = SpectrogramWindowFor(count);
  result.Hop = result.Window / 4;
  // One frame per Hop started, so the last frame's centre lies at or before the last sample.
  result.Frames = count > 0 ? (count - 1) / result.Hop + 1 : 0;
  WindowedSpectrum analyser(result.Window);
  result.Bins = analyser.Bins();
  result.Db.resize(static_cast<size_t>(result.Frames) * result.Bins);
  std::vector<float> scaled(sound.size());
  for (size_t i = 0; i < sound.size(); ++i) scaled[i] = static_cast<float>(sound[i] / kFullScale);
  std::vector<float> power(result.Bins);
  for (int32_t f = 0; f < result.Frames; ++f) {
    // Rows not yet reached keep the 0 from the resize.
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return result;
    // Starts half a window early to centre frame f on f * Hop. Samples before the sound read as
    // silence.
    analyser.Power(scaled, static_cast<int64_t>(f) * result.Hop - result.Window / 2, power);
    float* row = result.Db.data() + static_cast<size_t>(f) * result.Bins;
    for (int32_t k = 0; k < result.Bins; ++k) {
      row[k] = static_cast<float>(PowerDb(power[k], kSpectrogramFloorDb));
    }
  }
  result.Complete = true;
  return result;
}

}  // namespace murmitron::analysis
