#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/arith.h"
#include "engine/filters.h"
#include "engine/reverb_plan.h"
#include "engine/vector_lanes.h"

namespace murmitron {
namespace {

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

// The longest reverb adds thousands of copies of the sound; this straightforward form is kept out
// of line, where the gain arrives as its own 16-bit type, so the compiler can use 16-bit
// multiplies on many samples at once.
template <typename Gain, typename Wide>
[[gnu::noinline]] void AddReflection(int16_t* dst, const int16_t* src, int32_t count, Gain gain) {
  int32_t j = 0;
  for (; j + kBlock <= count; j += kBlock) AddBlock<Gain, Wide>(dst + j, src + j, kBlock, gain);
  AddBlock<Gain, Wide>(dst + j, src + j, count - j, gain);
}

// Copies the sound into scratch and low-passes it there, then makes the reflections' draws in
// order and hands each reflection that can change the sound to add(delay, gain), in order.
template <typename Add>
void PlanReflections(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
                     int32_t attackMs, int32_t cutOff, RandomGenerator& random, Add add) {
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
    add(static_cast<int32_t>(delay), gain);
    settled = true;
  }
}

// Adds count samples of src into dst with the reflection's gain, as AddReflection does.
void AddEcho(int16_t* dst, const int16_t* src, int32_t count, int32_t gain) {
  if (gain >= INT16_MIN && gain <= INT16_MAX) {
    AddReflection<int16_t, int32_t>(dst, src, count, static_cast<int16_t>(gain));
  } else {
    AddReflection<int32_t, int64_t>(dst, src, count, gain);
  }
}

// The quick reflections for gains within -32767..32767, in 16-bit lanes throughout. The echo
// src × gain / 32768, truncated toward zero, is the magnitude |src| × |gain| / 32768 rounded
// down, with the sign of the product. Both magnitudes fit 16 bits unsigned (|src| up to 32768,
// 2 |gain| up to 65534), so the magnitude is the high half of |src| × 2 |gain|, one unsigned
// multiply; it is at most 32767 and the sign turns it without overflow. The sign is src's, or
// for a negative gain that of ~src, which is negative exactly where src is at least 0 (at 0 and
// -1 the magnitude is 0). Each sum then is limited to -32767..32767.
struct QuickEcho {
  const int16_t* Src;
  int16_t TwiceGain;  // 2 |gain| as the bits of an unsigned 16-bit value
  int16_t Flip;       // -1 for a negative gain, else 0
};

// Unused where the build has no vector level.
[[maybe_unused]] QuickEcho MakeQuickEcho(const int16_t* src, int32_t gain) {
  return {src, static_cast<int16_t>(2 * std::abs(gain)), static_cast<int16_t>(gain < 0 ? -1 : 0)};
}

// Adds kCount reflections, in order, to each sample of dst as it passes: the samples are read
// and written once for all of them. Returns how many samples it did: AddBlock does the rest.
template <VectorLevel L, int32_t kCount>
MURMITRON_ALWAYS_INLINE inline int32_t AddEchoLanes(int16_t* dst, const QuickEcho* echoes,
                                                    int32_t count) {
  constexpr int32_t kLanes = Vec<L>::kShorts;
  using Shorts = typename Vec<L>::Shorts;
  Shorts twiceGain[kCount], flip[kCount];
  const int16_t* srcs[kCount];
#pragma GCC unroll 8
  for (int32_t r = 0; r < kCount; ++r) {
    srcs[r] = echoes[r].Src;
    twiceGain[r] = Shorts{} + echoes[r].TwiceGain;
    flip[r] = Shorts{} + echoes[r].Flip;
  }
  int32_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    auto sum = LoadVector<Shorts>(dst + j);
#pragma GCC unroll 8
    for (int32_t r = 0; r < kCount; ++r) {
      const auto x = LoadVector<Shorts>(srcs[r] + j);
      const Shorts magnitude = Vec<L>::MulHighUnsigned(Vec<L>::Abs(x), twiceGain[r]);
      sum = Vec<L>::AddToSample(sum, Vec<L>::WithSignOf(magnitude, x ^ flip[r]));
    }
    StoreVector(dst + j, sum);
  }
  return j;
}

// Adds count samples of each source, from the first reflection to the last, as AddEcho does
// one after the other; every gain must lie within -32767..32767.
template <int32_t kCount>
void AddEchoesQuick(int16_t* dst, const int16_t* const* srcs, const int32_t* gains, int32_t count) {
  AtActiveLevel([&]<VectorLevel L>() MURMITRON_ALWAYS_INLINE {
    int32_t done = 0;
    if constexpr (L != VectorLevel::kPlain) {
      QuickEcho echoes[kCount];
      for (int32_t r = 0; r < kCount; ++r) echoes[r] = MakeQuickEcho(srcs[r], gains[r]);
      done = AddEchoLanes<L, kCount>(dst, echoes, count);
    }
    for (int32_t r = 0; r < kCount; ++r) {
      AddEcho(dst + done, srcs[r] + done, count - done, gains[r]);
    }
  });
}

void AddEchoQuick(int16_t* dst, const int16_t* src, int32_t count, int32_t gain) {
  if (gain < -kSampleMax || gain > kSampleMax) return AddEcho(dst, src, count, gain);
  AddEchoesQuick<1>(dst, &src, &gain, count);
}

// Reflections that go over a tile together.
constexpr int32_t kEchoGroup = 4;

// Samples of the sound one thread carries through all reflections before moving on.
constexpr int32_t kTile = 4096;

}  // namespace

void ApplyReverb(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
                 int32_t attackMs, int32_t cutOff, RandomGenerator& random) {
  if (lengthMs == 0) return;
  const int32_t n = sound.Count;
  PlanReflections(sound, scratch, volume, lengthMs, attackMs, cutOff, random,
                  [&](int32_t delay, int32_t gain) {
                    AddEcho(sound.Samples + delay, scratch.Samples, n - delay, gain);
                  });
}

ReverbPlan::ReverbPlan(WorkerPair& workers)
    : workers_(workers), reflections_(static_cast<size_t>(MsToSamples(kMaxLengthMs) / kSlot + 1)) {}

void ReverbPlan::Apply(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
                       int32_t attackMs, int32_t cutOff, RandomGenerator& random) {
  if (lengthMs == 0) return;
  if (lengthMs < 0 || lengthMs > kMaxLengthMs) {
    ApplyReverb(sound, scratch, volume, lengthMs, attackMs, cutOff, random);
    return;
  }
  int32_t count = 0;
  PlanReflections(sound, scratch, volume, lengthMs, attackMs, cutOff, random,
                  [&](int32_t delay, int32_t gain) {
                    reflections_[count++] = {delay, gain};
                  });
  const int32_t n = sound.Count;
  // Tiles early in the sound meet fewer reflections than later ones, so each thread takes the
  // next tile nobody has taken yet.
  const int32_t tiles = (n + kTile - 1) / kTile;
  nextTile_.store(0, std::memory_order_relaxed);
  auto add = [&](int32_t) {
    for (int32_t t = nextTile_.fetch_add(1, std::memory_order_relaxed); t < tiles;
         t = nextTile_.fetch_add(1, std::memory_order_relaxed)) {
      AddTile(sound, scratch, count, t * kTile, std::min(n, (t + 1) * kTile));
    }
  };
  workers_.Run(add);
}

void ReverbPlan::AddTile(SampleBuffer& sound, const SampleBuffer& scratch, int32_t count,
                         int32_t tile, int32_t end) const {
  int32_t k = 0;
  while (k < count) {
    // The delays grow, so when the last of a group starts by the tile, all of them cover it.
    if (k + kEchoGroup <= count && reflections_[k + kEchoGroup - 1].Delay <= tile &&
        std::all_of(&reflections_[k], &reflections_[k] + kEchoGroup, [](const Reflection& r) {
          return r.Gain >= -kSampleMax && r.Gain <= kSampleMax;
        })) {
      const int16_t* srcs[kEchoGroup];
      int32_t gains[kEchoGroup];
      for (int32_t r = 0; r < kEchoGroup; ++r) {
        srcs[r] = scratch.Samples + (tile - reflections_[k + r].Delay);
        gains[r] = reflections_[k + r].Gain;
      }
      AddEchoesQuick<kEchoGroup>(sound.Samples + tile, srcs, gains, end - tile);
      k += kEchoGroup;
      continue;
    }
    const Reflection& r = reflections_[k++];
    const int32_t begin = std::max(tile, r.Delay);
    if (begin >= end) continue;
    AddEchoQuick(sound.Samples + begin, scratch.Samples + (begin - r.Delay), end - begin, r.Gain);
  }
}

}  // namespace murmitron
