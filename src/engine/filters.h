// The in-place stages that shape the mixed sound: moving-average filter, one-pole cut-off,
// resonator, volume modulation, feedback delay, reverb and wrap overdrive.
#pragma once

#include <cstdint>

#include "engine/modulation.h"
#include "engine/random.h"
#include "engine/sample_buffer.h"

namespace murmitron {

// A modulation source as a stage reads it: no function means "use the constant". Values, when
// given, holds the function's values at 0..n-1 worked out before, and is read instead.
struct ModulationInput {
  ModulatorFunc Func = nullptr;
  const ModulatorParams* Params = nullptr;
  RandomGenerator* Random = nullptr;
  const int32_t* Values = nullptr;
};

// Weighs the average of the next w samples by bass / 256 and the difference from it by
// treble / 256, limited to -32512..32512.
void ApplyAverageFilter(SampleBuffer& sound, int32_t w, int32_t treble, int32_t bass);
// One-pole low-pass whose coefficient is the square of the cut-off (or of the source's value).
void ApplyCutOff(SampleBuffer& sound, int32_t cutOff, const ModulationInput& source);
// Damped resonator whose stiffness follows the modulation buffer, mixed with the dry signal.
void ApplyResonance(SampleBuffer& sound, int32_t volume, int32_t calmingSpeed,
                    const SampleBuffer& modulation, int32_t dependence);
// Scales each sample by a gain that follows the modulation buffer at the given depth.
void ModulateVolume(SampleBuffer& sound, const SampleBuffer& modulation, int32_t depth);
// Feedback comb with a ring of delay samples kept in ring's storage; cyclic feeds the sound's
// end into its beginning.
void ApplyFeedBack(SampleBuffer& sound, SampleBuffer& ring, int32_t volume, int32_t delay,
                   bool cyclic);
// Early reflections: random delayed copies of the low-passed sound, held in scratch.
void ApplyReverb(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
                 int32_t attackMs, int32_t cutOff, RandomGenerator& random);
// Sine wave-folding overdrive with gain g (256 is unity).
void ApplyWrapOverdrive(SampleBuffer& sound, int32_t g);
// The same with the sines worked out many at a time by the vector functions, which may differ
// from the C library's in the last bit: a sample may then differ by 1.
void ApplyWrapOverdriveQuick(SampleBuffer& sound, int32_t g);

}  // namespace murmitron
