/*
 * Builds the test sounds as 16-bit samples: each turns seconds into a sample count at kSampleRate,
 * computes a value near the range -1 to 1 times the amplitude for each sample, then scales and
 * rounds it. Sine is RampedSine with no rise, and both kinds of noise come from one generator
 * seeded the same on every call, so repeated calls give the same samples. Sweep computes its phase
 * in closed form, so the tone stays continuous as its frequency changes.
 */
#include "synthetic_sounds.h"

#include <cmath>
#include <numbers>
#include <random>

#include "engine/sample_buffer.h"

namespace murmitron::analysis {
namespace {

// Scales 1.0 to the largest 16-bit value, so values from -1 to 1 fit.
constexpr double kScale = 32767.0;

int32_t Length(double seconds) { return static_cast<int32_t>(std::lround(seconds * kSampleRate)); }
int16_t Sample(double x) { return static_cast<int16_t>(std::lround(x * kScale)); }

std::vector<int16_t> Noise(double seconds, double amplitude, double decaySeconds) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<int16_t> sound(Length(seconds));
  // 60 dB is a factor 1000 in amplitude.
  const double rate = decaySeconds > 0.0 ? std::log(1000.0) / decaySeconds : 0.0;
  for (size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    sound[i] = Sample(amplitude * std::exp(-rate * t) * uniform(random));
  }
  return sound;
}

}  // namespace

std::vector<int16_t> Sine(double hz, double seconds, double amplitude) {
  return RampedSine(hz, 0.0, seconds, amplitude);
}

std::vector<int16_t> WhiteNoise(double seconds, double amplitude) {
  return Noise(seconds, amplitude, 0.0);
}

// The decay always starts from full scale, amplitude 1.0.
std::vector<int16_t> DecayingNoise(double decaySeconds, double seconds) {
  return Noise(seconds, 1.0, decaySeconds);
}

std::vector<int16_t> Sweep(double fromHz, double toHz, double seconds, double amplitude) {
  std::vector<int16_t> sound(Length(seconds));
  const double octaves = std::log2(toHz / fromHz);
  // The phase is the integral of fromHz * 2^(octaves t / seconds).
  const double k = octaves * std::numbers::ln2 / seconds;
  for (size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double phase = 2.0 * std::numbers::pi * fromHz * (std::exp(k * t) - 1.0) / k;
    sound[i] = Sample(amplitude * std::sin(phase));
  }
  return sound;
}

std::vector<int16_t> RampedSine(double hz, double riseSeconds, double seconds, double amplitude) {
  std::vector<int16_t> sound(Length(seconds));
  for (size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // With a rise of 0.1 s, the level is 0.5 at 0.05 s and 1 from 0.1 s on; with no rise, the sine
    // starts at full level.
    const double level = riseSeconds > 0.0 && t < riseSeconds ? t / riseSeconds : 1.0;
    sound[i] = Sample(amplitude * level * std::sin(2.0 * std::numbers::pi * hz * t));
  }
  return sound;
}

}  // namespace murmitron::analysis
