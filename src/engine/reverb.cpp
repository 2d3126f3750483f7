#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/arith.h"
#include "engine/filters.h"

namespace murmitron {
namespace {

constexpr int64_t kSampleRate = 44100;
constexpr int64_t kMsPerSecond = 1000;
// One reflection per slot of this many samples, delayed by a random amount within it.
constexpr int32_t kSlot = 20;
// Unity of a reflection's gain.
constexpr int32_t kGainUnity = 32768;
// Samples handed to the inner loop at a time: a fixed count the compiler can vectorise whole.
constexpr int32_t kBlock = 64;

int64_t MsToSamples(int32_t ms) { return int64_t{ms} * kSampleRate / kMsPerSecond; }

// Adds count samples of src × gain / unity into dst, each limited to the sample range. A gain
// that fits 16 bits (every gain a real volume gives) lets the compiler use 16-bit multiplies
// on many samples at once; any other gain takes the 64-bit path.
template <typename Gain, typename Wide>
void AddBlock(int16_t* __restrict dst, const int16_t* __restrict src, int32_t count, Gain gain) {
  for (int32_t j = 0; j < count; ++j) {
    const Wide echo = static_cast<Wide>(src[j]) * gain / kGainUnity;
    dst[j] = static_cast<int16_t>(std::clamp<Wide>(dst[j] + echo, -kSampleMax, kSampleMax));
  }
}

// The longest reverb adds thousands of copies of the sound, so this is the render's hottest
// loop: it is kept out of line, where the gain arrives as its own 16-bit type, and built once
// more for processors with wider vectors, picked when the program loads. Both give the same
// numbers.
template <typename Gain, typename Wide>
[[gnu::noinline, gnu::target_clones("avx2", "default")]] void AddReflection(int16_t* dst,
                                                                            const int16_t* src,
                                                                            int32_t count,
                                                                            Gain gain) {
  int32_t j = 0;
  for (; j + kBlock <= count; j += kBlock) AddBlock<Gain, Wide>(dst + j, src + j, kBlock, gain);
  AddBlock<Gain, Wide>(dst + j, src + j, count - j, gain);
}

}  // namespace

void ApplyReverb(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
                 int32_t attackMs, int32_t cutOff, RandomGenerator& random) {
  if (lengthMs == 0) return;
  const int32_t n = sound.Count;
  // The sample after the sound's end comes along, except where the sound fills the storage.
  std::copy_n(sound.Samples, std::min(n + 1, kBufferCapacity), scratch.Samples);
  // Over scratch's own count: silence appended to the sound after it was set stays unfiltered.
  ApplyCutOff(scratch, cutOff, ModulationInput{});

  const int64_t length = MsToSamples(lengthMs);
  // A negative attack is out of range; it counts as none, so no reflection precedes the sound.
  const int64_t attack = MsToSamples(std::max(attackMs, 0));
  const auto gainRange = static_cast<int32_t>(
      std::clamp<int64_t>(2 * int64_t{volume} + 1, 0, std::numeric_limits<int32_t>::max()));
  // Once a reflection has been added from some index on, every sample there is within
  // -32767..32767, so a later reflection (always later in the sound) of gain 0 changes nothing.
  bool settled = false;
  for (int64_t k = 0; k <= length / kSlot; ++k) {
    const int32_t r = RandomInt(random, kSlot);
    const int64_t e = RandomInt(random, gainRange) - int64_t{volume};
    const int64_t delay = attack + kSlot * k + r;
    const int64_t remaining = length - kSlot * k;
    // The fade is the cube of the remaining part of the length. The product remaining × e is
    // exact in doubles far beyond any real volume and length, and cannot overflow.
    const double fade = static_cast<double>(remaining) / static_cast<double>(length + 1);
    const int32_t gain = RoundToInt(static_cast<double>(remaining) * static_cast<double>(e) /
                                    static_cast<double>(length + 1) * fade * fade);
    if (delay >= n || (gain == 0 && settled)) continue;
    const auto count = static_cast<int32_t>(n - delay);
    int16_t* dst = sound.Samples + delay;
    if (gain >= INT16_MIN && gain <= INT16_MAX) {
      AddReflection<int16_t, int32_t>(dst, scratch.Samples, count, static_cast<int16_t>(gain));
    } else {
      AddReflection<int32_t, int64_t>(dst, scratch.Samples, count, gain);
    }
    settled = true;
  }
}

}  // namespace murmitron
