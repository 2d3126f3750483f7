// How loud a sound is: sample peak and RMS, integrated loudness and true peak as broadcast
// meters read them, and how long it stays above the audible floor.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace murmitron::analysis {

struct Levels {
  std::optional<double> PeakDbfs;  // nullopt: digital silence
  std::optional<double> RmsDbfs;   // a full-scale sine reads -3.01
  // Integrated loudness in LUFS of the mono sound heard on both speakers (counted twice, as a
  // mono programme is); nullopt below the absolute gate or shorter than one 400 ms block.
  std::optional<double> LoudnessLufs;
  std::optional<double> TruePeakDbtp;  // the peak between samples, 4x oversampled
  // From the first sample at or above kAudibleDbfs to the last one; 0 when none is.
  int32_t AudibleBegin = 0;
  int32_t AudibleSamples = 0;
};

Levels MeasureLevels(std::span<const int16_t> sound);

// The largest sample magnitude, and the integrated loudness alone, for callers that need only
// that (normalising an export reads the loudness and scales).
int32_t PeakMagnitude(std::span<const int16_t> sound);
std::optional<double> IntegratedLoudness(std::span<const int16_t> sound);

// Integrated loudness and true peak of a sound at full scale 1.0 and any rate, as an export is
// finished: after its rate conversion, so that the ceiling holds at the rate written.
struct Loudness {
  std::optional<double> Lufs;
  std::optional<double> TruePeakDbtp;
};
Loudness MeasureLoudness(std::span<const float> sound, int32_t rate);

}  // namespace murmitron::analysis
