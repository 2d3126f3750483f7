// The sample slots mixed into the sound, the synthesized part added to it, and the peak check
// behind the "Overdriven" lamp.
#pragma once

#include <cstdint>

#include "engine/modulation.h"
#include "engine/random.h"
#include "engine/sample_buffer.h"

namespace murmitron {

// Slot gains in 1/256; the mix divides by 255, so full gain lifts a sample a little.
inline constexpr int32_t kSampleGainUnity = 256;
// Playback positions in a slot count in 1/8192 sample.
inline constexpr int64_t kPositionsPerSample = 8192;
// A level at or beyond this, either sign, counts as overdriven.
inline constexpr int32_t kPeakLevel = 32500;

struct SampleGains {
  int32_t Slot1 = 0;
  int32_t Slot2 = 0;
};

// The gains of the two slots from the common volume and the cross fader (both 0..256); a slot
// that is not mixed in gets 0.
SampleGains CrossFadedGains(int32_t volume, int32_t fader, bool slot1On, bool slot2On);

// Moves a playback position by step and wraps it into a slot of c > 0 samples, as stepping back
// and forth by whole slots would while the truncated sample number lies outside 0..c-1.
int64_t AdvancePosition(int64_t position, int64_t step, int64_t c);

// How fast the slots play: a base step per sample (position units) plus, per sample, the values
// of the selected sources other than None.
struct SampleStep {
  int64_t Base = 0;
  ModulationSet Sources{};
  const ModulatorParams* Modulators = nullptr;
  RandomGenerator* Random = nullptr;
};

// Writes the mix of both slots into the sound's Count samples, each within -32768..32767. An
// empty slot adds nothing.
void MixSampleSlots(SampleBuffer& sound, const SampleBuffer& slot1, const SampleBuffer& slot2,
                    SampleGains gains, const SampleStep& step);

// Adds the first Count samples of other into the sound, each within -32768..32767.
void AddLimited(SampleBuffer& sound, const int16_t* other);

// Whether any of the first count samples reaches kPeakLevel in either direction.
bool ReachesPeak(const int16_t* samples, int32_t count);

}  // namespace murmitron
