// Test sounds whose descriptions are known from how they are made.
#pragma once

#include <cstdint>
#include <vector>

namespace murmitron::analysis {

// A sine of `hz` at `amplitude` (1 is full scale) lasting `seconds`.
std::vector<int16_t> Sine(double hz, double seconds, double amplitude = 0.5);
// Uniform white noise of peak `amplitude`, from a fixed seed.
std::vector<int16_t> WhiteNoise(double seconds, double amplitude = 0.5);
// White noise from full scale falling exponentially by 60 dB in `decaySeconds`, lasting
// `seconds`.
std::vector<int16_t> DecayingNoise(double decaySeconds, double seconds);
// A sine gliding at a constant rate in octaves from `fromHz` to `toHz` over `seconds`.
std::vector<int16_t> Sweep(double fromHz, double toHz, double seconds, double amplitude = 0.5);
// A sine rising linearly from silence to `amplitude` in `riseSeconds`, then held.
std::vector<int16_t> RampedSine(double hz, double riseSeconds, double seconds, double amplitude);

}  // namespace murmitron::analysis
