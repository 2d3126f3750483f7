// The nine modulation sources: three envelopes, two LFOs, a noise modulator, the graphic
// envelope, the sequencer's pitch and the sequencer's envelope. Each is a pure function of a
// sample index and the sound's length, reading only the ModulatorParams, the note table and,
// for the random ones, the shared generator, whose state it leaves as it found it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/graph_curve.h"
#include "engine/random.h"

namespace murmitron {

// Numbered as the items of every modulation list.
enum ModulationSource : int32_t {
  kSourceNone = 0,
  kSourceEnv1 = 1,
  kSourceEnv2 = 2,
  kSourceEnv3 = 3,
  kSourceLfo1 = 4,
  kSourceLfo2 = 5,
  kSourceNoise = 6,
  kSourceGraph = 7,
  kSourceSeq = 8,
  kSourceSEnv = 9,
};
inline constexpr int32_t kModulationSourceCount = 10;

// Byte k is 1 when item k of a modulation list is selected.
using ModulationSet = std::array<uint8_t, kModulationSourceCount>;

// One step of a sequencer pattern, 6 bytes in presets.
struct SequencerStep {
  int32_t Note = 0;        // index into the note table; 0 is a rest
  uint8_t Portamento = 0;  // glide toward the next step
  uint8_t Sustain = 0;     // continue the envelope of the step before
};

struct EnvelopeParams {
  int32_t Attack = 0;      // 0..256, in 1/256 of a cycle
  int32_t Sustain = 0;     // 0..256
  int32_t FadeOut = 0;     // 0..256
  int32_t Amplitude = 0;   // 0..32768
  int32_t Base = 0;        // -32768..32768
  int32_t Shape = 256;     // 0..512, 256 is about linear
  int32_t Iterations = 1;  // 1..32 cycles over the sound
};

inline constexpr int32_t kLfoSine = 0;
inline constexpr int32_t kLfoRandom = 5;

struct LfoParams {
  int32_t Frequency = 0;  // 1/16 Hz
  int32_t Amplitude = 0;  // 0..32768
  int32_t Base = 0;       // -32768..32768
  int32_t Kind = kLfoSine;
};

struct NoiseParams {
  int32_t Frequency = 0;  // 0..8820
  int32_t Amplitude = 0;  // 0..32768
  int32_t Base = 0;       // -32768..32768
};

inline constexpr int32_t kPatternSteps = 16;
inline constexpr int32_t kPatternCount = 2;

// The engine's one record of source parameters, refilled from the controls before every render.
struct ModulatorParams {
  std::array<EnvelopeParams, 4> Envelopes{};  // 1..3 used, 0 unused so the index is the number
  std::array<LfoParams, 3> Lfos{};            // 1..2 used
  NoiseParams Noise{};
  const GraphCurve* Graph = nullptr;  // the graphic envelope's curve
  // Pattern 1 first.
  std::array<SequencerStep, kPatternSteps * kPatternCount> Steps{};
  int32_t PatternLength = 1;  // 1..16
  int32_t PatternCount = 1;   // 1..2
  int32_t SeqAmplitude = 32768;
  int32_t SustainAngle = 0;
  int32_t DecayAngle = 0;
  int32_t DecayStart = 128;
  int32_t AttackLength = 0;
};

// index runs over 0..count (the render's extra sample included) or over a view's columns. The
// sequencer sources repeat with period count outside 0..count-1, the envelopes with their
// cycle; the graph and sequencer sources take a count below 1 as 1. No index and no damaged
// pattern size reads outside a table.
using ModulatorFunc = int32_t (*)(const ModulatorParams& params, RandomGenerator& random,
                                  int32_t index, int32_t count);

int32_t Env1Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t Env2Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t Env3Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t Lfo1Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t Lfo2Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t NoiseValue(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t GraphValue(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t SeqValue(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);
int32_t SEnvValue(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t n);

// Entry 0 (None) is empty; entries 1..9 are the sources above.
inline constexpr std::array<ModulatorFunc, kModulationSourceCount> ModulatorTable = {
    nullptr,   Env1Value,  Env2Value,  Env3Value, Lfo1Value,
    Lfo2Value, NoiseValue, GraphValue, SeqValue,  SEnvValue,
};

// values[k] = ModulatorTable[source](params, random, from + k, count) for from..to-1 (source 1..9),
// the same values; a source that allows it works out what does not depend on the index once.
void FillModulatorValues(int32_t source, const ModulatorParams& params, RandomGenerator& random,
                         int32_t from, int32_t to, int32_t count, int32_t* values);

}  // namespace murmitron
