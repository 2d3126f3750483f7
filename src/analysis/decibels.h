// Levels in decibels relative to the 16-bit full scale, and the frames the descriptors share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace murmitron::analysis {

// A sample of this magnitude is 0 dBFS; RtAudio and the sound files scale the same way.
inline constexpr double kFullScale = 32768.0;
// What counts as sound at all: the length above this level, the envelope's floor, the frames a
// spectral descriptor or the pitch is read from.
inline constexpr double kAudibleDbfs = -60.0;

// 20 log10 of an amplitude ratio; nullopt for 0 (minus infinity has no place in a report).
std::optional<double> AmplitudeDb(double ratio);
// 10 log10 of a power ratio, held at `floorDb` below.
double PowerDb(double ratio, double floorDb);
double DbToAmplitude(double db);

// Where between three equally spaced values, the middle one an extreme, the parabola through
// them turns: an offset from the middle of -0.5..0.5.
double VertexOffset(double left, double middle, double right);

// The sound as floats at full scale 1, and the running sum of their squares (index i holds the
// energy of samples 0..i-1), so any window's energy is one subtraction.
struct ScaledSound {
  std::vector<float> Samples;
  std::vector<double> EnergyBefore;
  explicit ScaledSound(std::span<const int16_t> sound);
  int32_t Count() const { return static_cast<int32_t>(Samples.size()); }
  // The mean square of samples [begin, end), clipped to the sound; 0 for an empty window.
  double MeanSquare(int64_t begin, int64_t end) const;
};

}  // namespace murmitron::analysis
