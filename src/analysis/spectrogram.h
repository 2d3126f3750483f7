// The sound's spectrum over time, as the spectrogram view draws it.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace murmitron::analysis {

// A frame of a quarter of its window apart; short sounds get short windows so they still have
// frames enough to show their movement, long ones long windows for their low notes.
inline constexpr int32_t kSmallestSpectrogramWindow = 256;
inline constexpr int32_t kLargestSpectrogramWindow = 4096;
inline constexpr int32_t kSpectrogramFramesWanted = 64;  // windows side by side in the sound
inline constexpr float kSpectrogramFloorDb = -120.0f;

// The power of two between the bounds nearest to count / kSpectrogramFramesWanted.
int32_t SpectrogramWindowFor(int32_t count);

struct Spectrogram {
  int32_t Window = 0;
  int32_t Hop = 0;  // frame f is centred on sample f * Hop
  int32_t Frames = 0;
  int32_t Bins = 0;       // bin k at k * kSampleRate / Window
  std::vector<float> Db;  // Frames x Bins, a frame's bins together
  bool Complete = false;  // false: stopped before its end
  float At(int32_t frame, int32_t bin) const { return Db[static_cast<size_t>(frame) * Bins + bin]; }
  double BinHz() const;
};

// Stops early (Complete false) once `stop` reads true, checked between frames, so a newer
// sound need not wait for a stale one.
Spectrogram ComputeSpectrogram(std::span<const int16_t> sound,
                               const std::atomic<bool>* stop = nullptr);

}  // namespace murmitron::analysis
