#include "engine/filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/arith.h"
#include "engine/vector_level.h"
#include "engine/vector_math.h"

namespace murmitron {
namespace {

// Fixed-point unity of the cut-off coefficient, the volume gain and the feedback volume.
constexpr int32_t kUnity = 32768;
// Weights and gains given in 1/256.
constexpr int32_t kWeightUnity = 256;
// The average filter stays a little inside the 16-bit range (0x7F00).
constexpr int64_t kAverageLimit = 32512;
// CutOffBar steps are 1/128 of the coefficient's unity.
constexpr uint32_t kCutOffStep = 128;
// The resonator's stiffness: a full-scale modulation value gives 32768 / 10000.
constexpr double kStiffnessDivisor = 10000.0;
// Keeps the resonator's velocity, and with it the position, from running away.
constexpr double kVelocityLimit = 65536.0;
// The resonator's output is limited as a real, before it is rounded.
constexpr double kOutputLimit = kSampleMax;
// A resonator with no stiffness still calms down, a little faster than the speed alone says.
constexpr double kSlackDamping = 0.85;

int16_t LimitToInt16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

int16_t ClampToSample(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -kSampleMax, kSampleMax));
}

// The one-pole step y' = (x k + (unity - k) y) / unity. The products are formed in 64 bits;
// they could only wrap for coefficients far beyond what any control or modulation source
// gives, and even then without undefined behaviour.
int32_t LowPassStep(int32_t x, int64_t k, int32_t y) {
  const uint64_t sum = static_cast<uint64_t>(int64_t{x}) * static_cast<uint64_t>(k) +
                       static_cast<uint64_t>(kUnity - k) * static_cast<uint64_t>(int64_t{y});
  return static_cast<int32_t>(static_cast<int64_t>(sum) / kUnity);
}

// The coefficient is the square of the control value, so a cut-off bar at half gives 1/4.
// Values above unity are limited; negative ones are squared like any other.
int64_t CutOffCoefficient(int32_t c) {
  const int64_t limited = std::min(c, kUnity);
  return limited * limited / kUnity;
}

}  // namespace

void ApplyAverageFilter(SampleBuffer& sound, int32_t w, int32_t treble, int32_t bass) {
  if (w <= 0) return;
  const int32_t n = sound.Count;
  int16_t* x = sound.Samples;
  // 64 bits so that a window as long as the sound cannot overflow the sum.
  int64_t sum = 0;
  for (int32_t i = 0; i < w && i < n; ++i) sum += x[i];
  // The sum stops growing two samples early, so its tail shrinks toward the sound's end.
  const int64_t lastAdded = int64_t{n} - w - 2;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t xi = x[i];
    if (i < lastAdded) sum += x[i + w];
    sum -= xi;
    const int64_t avg = std::clamp(sum / w, -kAverageLimit, kAverageLimit);
    const int64_t result = (avg * bass + (xi - avg) * treble) / kWeightUnity;
    x[i] = static_cast<int16_t>(std::clamp(result, -kAverageLimit, kAverageLimit));
  }
}

void ApplyCutOff(SampleBuffer& sound, int32_t cutOff, const ModulationInput& source) {
  const int32_t n = sound.Count;
  // The constant wraps like any 32-bit product; in-range bars never get near that.
  const int64_t constantK =
      CutOffCoefficient(static_cast<int32_t>(static_cast<uint32_t>(cutOff) * kCutOffStep));
  int32_t y = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t k = source.Values != nullptr ? CutOffCoefficient(source.Values[i])
                      : source.Func != nullptr
                          ? CutOffCoefficient(source.Func(*source.Params, *source.Random, i, n))
                          : constantK;
    y = LowPassStep(sound.Samples[i], k, y);
    // A coefficient above unity (a source far below zero) makes the filter unstable; the
    // sample then keeps the low 16 bits of y.
    sound.Samples[i] = Wrap16(y);
  }
}

void ApplyResonance(SampleBuffer& sound, int32_t volume, int32_t calmingSpeed,
                    const SampleBuffer& modulation, int32_t dependence) {
  const double mix = volume / static_cast<double>(kWeightUnity);
  const double calm = calmingSpeed / static_cast<double>(kWeightUnity);
  const double d = dependence / static_cast<double>(kWeightUnity);
  double y = 0.0;
  double v = 0.0;
  // Built for the vector level in use, where rounding is one instruction rather than a call;
  // every operation is the same.
  AtActiveLevel([&]<VectorLevel>() MURMITRON_ALWAYS_INLINE {
    for (int32_t i = 0; i < sound.Count; ++i) {
      const int32_t m = modulation.Samples[i];
      const double w = static_cast<double>(m * m) / kUnity / kStiffnessDivisor;
      const double x = sound.Samples[i];
      v = v + w * (x - y);
      // The dry/wet mix uses the position of the previous sample.
      const double out = mix * y + (1.0 - mix) * x;
      v = Limit(v, -kVelocityLimit, kVelocityLimit);
      sound.Samples[i] = static_cast<int16_t>(RoundToInt(Limit(out, -kOutputLimit, kOutputLimit)));
      double k = calm * (d / (1.0 + w) + (1.0 - d));
      if (w == 0.0) k = k * kSlackDamping;
      v = v * k;
      y = y + v;
      y = y * k;
    }
  });
}

void ModulateVolume(SampleBuffer& sound, const SampleBuffer& modulation, int32_t depth) {
  for (int32_t i = 0; i < sound.Count; ++i) {
    const int64_t gain =
        (kUnity - int64_t{depth}) + modulation.Samples[i] * int64_t{depth} / kUnity;
    // For depths 0..32768 the result always fits; only a larger depth needs the limit.
    sound.Samples[i] = LimitToInt16(gain * sound.Samples[i] / kUnity);
  }
}

void ApplyFeedBack(SampleBuffer& sound, SampleBuffer& ring, int32_t volume, int32_t delay,
                   bool cyclic) {
  const int32_t n = sound.Count;
  // A ring of no samples has nothing to feed back.
  if (n == 0 || delay <= 0) return;
  const int32_t length = std::min(delay, kBufferCapacity);
  const int64_t q = kUnity - int64_t{volume};
  std::fill_n(ring.Samples, length, int16_t{0});
  // n + 1 steps: the last one takes sample 0 again, with the echo that has come round by then.
  const auto pass = [&](bool write) {
    int32_t idx = 0;
    for (int32_t j = 0; j <= n; ++j) {
      const int32_t at = j == n ? 0 : j;
      int16_t& echo = ring.Samples[idx];
      echo = ClampToSample(sound.Samples[at] + echo * q / kUnity);
      if (write) sound.Samples[at] = echo;
      if (++idx == length) idx = 0;
    }
  };
  // The warm-up fills the ring with the echoes of the sound's end, for its beginning.
  if (cyclic) pass(false);
  pass(true);
}

namespace {

// The fold's angle for one sample. The gain enters twice on purpose: once into t and once into
// the angle, so that gains above unity fold the wave back over itself.
double WrapAngle(int16_t sample, int32_t g) {
  const int64_t t = sample * int64_t{g} / kWeightUnity;
  return static_cast<double>(t) / kUnity * g / kWeightUnity * kPi / 2.0;
}

int16_t WrapSample(double sine) { return static_cast<int16_t>(RoundToInt(sine * kSampleMax)); }

// Samples whose sines the quick fold works out at a time.
constexpr int32_t kWrapBlock = 256;

}  // namespace

void ApplyWrapOverdrive(SampleBuffer& sound, int32_t g) {
  for (int32_t i = 0; i < sound.Count; ++i) {
    sound.Samples[i] = WrapSample(std::sin(WrapAngle(sound.Samples[i], g)));
  }
}

void ApplyWrapOverdriveQuick(SampleBuffer& sound, int32_t g) {
  std::array<double, kWrapBlock> angles, sines;
  for (int32_t start = 0; start < sound.Count; start += kWrapBlock) {
    const int32_t count = std::min(kWrapBlock, sound.Count - start);
    int16_t* samples = sound.Samples + start;
    for (int32_t j = 0; j < count; ++j) angles[j] = WrapAngle(samples[j], g);
    SinesAndCosines(angles.data(), sines.data(), nullptr, count);
    for (int32_t j = 0; j < count; ++j) samples[j] = WrapSample(sines[j]);
  }
}

}  // namespace murmitron
