#include "engine/sample_mix.h"

#include <algorithm>

#include "engine/arith.h"

namespace murmitron {
namespace {

constexpr int32_t kSampleMixDivisor = 255;
// The mixing stages allow the whole 16-bit range.
constexpr int32_t kMixMin = -32768;
constexpr int32_t kMixMax = 32767;

}  // namespace

SampleGains CrossFadedGains(int32_t volume, int32_t fader, bool slot1On, bool slot2On) {
  const auto gain = [](bool on, int32_t g) { return on ? std::max(g, 0) : 0; };
  return {gain(slot1On, ((kSampleGainUnity - fader) * volume) / kSampleGainUnity),
          gain(slot2On, (volume * fader) / kSampleGainUnity)};
}

// A modulo keeps it quick however far a step reaches. Positions are 64-bit: a slot near the
// buffer's capacity spans more than 2^31 position units.
int64_t AdvancePosition(int64_t position, int64_t step, int64_t c) {
  const int64_t span = c * kPositionsPerSample;
  position += step;
  if (position >= span) position %= span;
  if (position <= -kPositionsPerSample) {
    // Lands in -8191..span-8192, the range the step-by-step wrap stops in: a position just
    // below 0 still reads sample 0.
    const int64_t shifted = (position + kPositionsPerSample - 1) % span;
    position = (shifted < 0 ? shifted + span : shifted) - (kPositionsPerSample - 1);
  }
  return position;
}

void MixSampleSlots(SampleBuffer& sound, const SampleBuffer& slot1, const SampleBuffer& slot2,
                    SampleGains gains, const SampleStep& step) {
  struct Voice {
    const SampleBuffer& slot;
    int32_t gain;
    int64_t position;
  };
  Voice voices[] = {{slot1, gains.Slot1, 0}, {slot2, gains.Slot2, 0}};
  const int32_t n = sound.Count;
  for (int32_t i = 0; i < n; ++i) {
    int64_t advance = step.Base;
    for (int32_t j = kSourceEnv1; j < kModulationSourceCount; ++j) {
      if (step.Sources[j] != 0) advance += ModulatorTable[j](*step.Modulators, *step.Random, i, n);
    }
    int64_t acc = 0;
    for (Voice& voice : voices) {
      const int64_t c = voice.slot.Count;
      if (c <= 0) continue;
      voice.position = AdvancePosition(voice.position, advance, c);
      acc += int64_t{voice.slot.Samples[voice.position / kPositionsPerSample]} * voice.gain;
    }
    sound.Samples[i] =
        static_cast<int16_t>(std::clamp<int64_t>(acc / kSampleMixDivisor, kMixMin, kMixMax));
  }
}

void AddLimited(SampleBuffer& sound, const int16_t* other) {
  for (int32_t i = 0; i < sound.Count; ++i) {
    sound.Samples[i] = static_cast<int16_t>(Limit(sound.Samples[i] + other[i], kMixMin, kMixMax));
  }
}

bool ReachesPeak(const int16_t* samples, int32_t count) {
  return std::any_of(samples, samples + count,
                     [](int16_t s) { return s <= -kPeakLevel || s >= kPeakLevel; });
}

}  // namespace murmitron
