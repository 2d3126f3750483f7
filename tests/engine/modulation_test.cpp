#include "engine/modulation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/note_table.h"

namespace murmitron {
namespace {

// Note indexes into the frequency table: 440 Hz and 880 Hz.
constexpr int32_t kA4 = 70;
constexpr int32_t kA5 = 82;

class ModulationTest : public ::testing::Test {
 protected:
  int32_t Value(ModulationSource source, int32_t i, int32_t n) {
    return ModulatorTable[source](params_, random_, i, n);
  }

  ModulatorParams params_;
  RandomGenerator random_;
  GraphCurve curve_;
};

TEST_F(ModulationTest, TableMapsEveryListItemToItsSource) {
  EXPECT_EQ(ModulatorTable[kSourceNone], nullptr);
  const ModulatorFunc expected[] = {Env1Value,  Env2Value,  Env3Value, Lfo1Value, Lfo2Value,
                                    NoiseValue, GraphValue, SeqValue,  SEnvValue};
  for (int32_t k = kSourceEnv1; k <= kSourceSEnv; ++k)
    EXPECT_EQ(ModulatorTable[k], expected[k - 1]);
}

TEST_F(ModulationTest, DefaultEnvelopeFadesOutOverTheSound) {
  // Amplitude 32768 (limited to 32767), fade-out 180/256 of c = 44101: F = 31008.
  params_.Envelopes[1] = {0, 0, 180, 32768, 0, 256, 1};
  struct Case {
    int32_t index, value;
  };
  const Case cases[] = {{0, 32767}, {15504, 16393}, {31007, 1}, {31008, 0}, {44099, 0}};
  for (const Case& c : cases) EXPECT_EQ(Value(kSourceEnv1, c.index, 44100), c.value) << c.index;
}

TEST_F(ModulationTest, EnvelopeShapesAndSegments) {
  struct Case {
    const char* what;
    EnvelopeParams env;  // Attack, Sustain, FadeOut, Amplitude, Base, Shape, Iterations
    int32_t index, n, value;
  };
  const Case cases[] = {
      {"all segments 0 give the base", {0, 0, 0, 20000, -300, 256, 1}, 0, 1000, -300},
      {"no lower limit", {0, 0, 0, 0, -32768, 256, 1}, 10, 1000, -32768},
      {"attack 256 starts from nothing", {256, 0, 0, 20000, 0, 256, 1}, 0, 1000, 0},
      // level 500/1001 ^ 0.99922 * 20000
      {"attack rises", {256, 0, 0, 20000, 0, 256, 1}, 500, 1000, 9995},
      {"zero fade-out ends the sustain at 0", {0, 128, 0, 20000, 7, 256, 1}, 500, 1000, 7},
      {"sustain holds up to its end", {0, 128, 0, 20000, 7, 256, 1}, 499, 1000, 20007},
      {"shape 0 makes a gate", {0, 0, 256, 10000, 500, 0, 1}, 999, 1000, 10500},
      {"shape 512 bends low", {0, 0, 256, 30000, 0, 512, 1}, 500, 1000, 0},
      {"count below the iterations: pos 0, sustain", {0, 256, 0, 30000, 5000, 256, 4}, 3, 2, 32767},
      {"count below the iterations: pos 0, fade", {255, 0, 256, 30000, 5000, 256, 4}, 3, 2, 32767},
      {"count below the iterations: pos 0, attack", {256, 0, 256, 30000, 5000, 256, 4}, 3, 2, 5000},
      {"damaged iteration count acts as 1", {0, 0, 256, 10000, 0, 256, 0}, 0, 1000, 10000},
  };
  for (const Case& c : cases) {
    params_.Envelopes[2] = c.env;
    EXPECT_EQ(Value(kSourceEnv2, c.index, c.n), c.value) << c.what;
  }
}

TEST_F(ModulationTest, EnvelopeRepeatsEveryCycle) {
  params_.Envelopes[3] = {64, 32, 100, 30000, -1000, 300, 4};
  // n = 1000 over 4 iterations: c = 251.
  for (int32_t i = 0; i < 251; i += 5) {
    EXPECT_EQ(Value(kSourceEnv3, i + 251, 1000), Value(kSourceEnv3, i, 1000)) << i;
  }
  EXPECT_EQ(Value(kSourceEnv3, -1, 1000), Value(kSourceEnv3, 250, 1000));
  EXPECT_NE(Value(kSourceEnv3, 100, 1000), Value(kSourceEnv1, 100, 1000));
}

// Filling a range gives what asking index by index gives, for every source: ranges that start
// inside a cycle, cross cycle ends, start left of 0 or are empty, with envelopes whose segments
// are empty, cover the cycle or are damaged.
TEST_F(ModulationTest, FilledRangesEqualTheValuesOneByOne) {
  params_.Envelopes[1] = {40, 60, 120, 32768, -2000, 300, 3};
  params_.Envelopes[2] = {0, 0, 0, 20000, 100, 0, 1};
  params_.Envelopes[3] = {256, 256, 256, 1000, 0, 512, -5};
  params_.Lfos[1] = {37, 3000, 100, kLfoSine};
  params_.Lfos[2] = {900, 2000, -50, kLfoRandom};
  params_.Noise = {4000, 1500, 20};
  params_.Graph = &curve_;
  params_.PatternLength = 5;
  params_.PatternCount = 2;
  params_.Steps[1] = {kA4, 1, 0};
  params_.Steps[2] = {kA5, 0, 1};
  random_.RandomSeed = 12345;
  struct Range {
    int32_t from, to, count;
  };
  const Range ranges[] = {{0, 1001, 1000}, {333, 1001, 1000}, {-70, 40, 1000},
                          {5, 5, 1000},    {0, 3, 0},         {0, 50, 7}};
  for (int32_t source = kSourceEnv1; source < kModulationSourceCount; ++source) {
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << "source " << source << " from " << r.from << " to " << r.to
                                      << " count " << r.count);
      std::vector<int32_t> filled(static_cast<size_t>(r.to - r.from) + 1, -1);
      FillModulatorValues(source, params_, random_, r.from, r.to, r.count, filled.data());
      for (int32_t i = r.from; i < r.to; ++i) {
        ASSERT_EQ(filled[i - r.from], ModulatorTable[source](params_, random_, i, r.count)) << i;
      }
      EXPECT_EQ(filled.back(), -1);
      EXPECT_EQ(random_.RandomSeed, 12345u);
    }
  }
}

// The envelopes and sine LFOs are filled from quick estimates of their powers and cosines,
// checked against where the exact value would round differently: over long ranges of shapes,
// amplitudes, bases and frequencies up to and beyond the controls' ranges, every value must be
// the exact one.
TEST_F(ModulationTest, EstimatedSourcesEqualTheExactValues) {
  const EnvelopeParams envelopes[] = {
      {0, 0, 180, 32768, 0, 256, 1},      {30, 20, 200, 32768, -32768, 1, 2},
      {10, 0, 256, 1024, 500, 511, 1},    {10, 0, 256, 32768, 0, 512, 1},
      {5, 5, 240, 20000, 20000, 513, 3},  {100, 0, 100, 2147483647, -5, 300, 1},
      {60, 60, 60, 32768, 32767, 100, 7}, {200, 10, 40, 7, 3, 0, 1},
  };
  const LfoParams lfos[] = {
      {100, 1024, 160, kLfoSine},       {1, 32768, -32768, kLfoSine},    {4095, 32768, 0, kLfoSine},
      {2000000000, 30000, 0, kLfoSine}, {-700, 2147483647, 5, kLfoSine}, {333, 3, 0, 2},
  };
  constexpr int32_t kCount = 50000;
  std::vector<int32_t> filled(kCount + 1);
  for (const EnvelopeParams& e : envelopes) {
    params_.Envelopes[1] = e;
    FillModulatorValues(kSourceEnv1, params_, random_, 0, kCount + 1, kCount, filled.data());
    for (int32_t i = 0; i <= kCount; ++i) {
      ASSERT_EQ(filled[i], Value(kSourceEnv1, i, kCount)) << "shape " << e.Shape << " at " << i;
    }
  }
  for (const LfoParams& lfo : lfos) {
    params_.Lfos[2] = lfo;
    FillModulatorValues(kSourceLfo2, params_, random_, 0, kCount + 1, kCount, filled.data());
    for (int32_t i = 0; i <= kCount; ++i) {
      ASSERT_EQ(filled[i], Value(kSourceLfo2, i, kCount))
          << "frequency " << lfo.Frequency << " at " << i;
    }
  }
}

TEST_F(ModulationTest, SineLfoStartsAtItsTopAndIsLimited) {
  struct Case {
    int32_t base, index, value;
  };
  // 2 Hz: index 11025 is a quarter second, half a period.
  const Case cases[] = {
      {0, 0, 2048}, {0, 11025, -2048}, {32768, 0, 32767}, {-32768, 11025, -32767}};
  for (const Case& c : cases) {
    params_.Lfos[1] = {32, 2048, c.base, kLfoSine};
    params_.Lfos[2] = params_.Lfos[1];
    EXPECT_EQ(Value(kSourceLfo1, c.index, 1), c.value);
    EXPECT_EQ(Value(kSourceLfo2, c.index, 1), c.value);
  }
}

// The random sources at a given generator state: the two LFOs stir the state differently.
TEST_F(ModulationTest, RandomSourcesDrawFromTheStepAndTheGeneratorState) {
  params_.Lfos[1] = {1, 1000, 0, kLfoRandom};
  params_.Lfos[2] = params_.Lfos[1];
  params_.Noise = {8820, 3000, 0};
  struct Case {
    uint32_t seed;
    ModulationSource source;
    int32_t index, value;
  };
  const Case cases[] = {
      // From state 0 every stir draws 0, so the value is the bottom of the range.
      {0, kSourceLfo1, 0, -1000},
      {0, kSourceLfo2, 0, -1000},
      {0, kSourceNoise, 0, -3000},
      {5, kSourceLfo1, 0, -427},
      {5, kSourceLfo2, 0, 438},
      {123456789, kSourceLfo1, 100000, 41},  // still step 0 at 1 Hz / 2 pi
      {123456789, kSourceLfo2, 100000, 350},
      {0, kSourceNoise, 44100, -1697},  // step 7018
      {5, kSourceNoise, 1000, 1599},    // step 159
  };
  for (const Case& c : cases) {
    random_.RandomSeed = c.seed;
    EXPECT_EQ(Value(c.source, c.index, 1), c.value) << c.source << " at " << c.index;
    EXPECT_EQ(random_.RandomSeed, c.seed) << "the generator is left as it was";
  }
}

TEST_F(ModulationTest, RandomLfoHoldsEachStep) {
  params_.Lfos[1] = {1, 30000, 0, kLfoRandom};
  random_.RandomSeed = 987654321;
  // One step lasts 2 pi * 44100 = 277088.47 samples.
  const int32_t first = Value(kSourceLfo1, 0, 1);
  EXPECT_EQ(Value(kSourceLfo1, 277088, 1), first);
  EXPECT_NE(Value(kSourceLfo1, 277089, 1), first);
}

TEST_F(ModulationTest, SilentRandomSourcesGiveTheirBase) {
  params_.Lfos[1] = {500, 0, 32768, kLfoRandom};
  params_.Lfos[2] = {500, 0, -12800, kLfoRandom};
  params_.Noise = {8820, 0, 256};
  random_.RandomSeed = 42;
  for (int32_t i : {0, 777, 100000}) {
    EXPECT_EQ(Value(kSourceLfo1, i, 1), 32767);
    EXPECT_EQ(Value(kSourceLfo2, i, 1), -12800);
    EXPECT_EQ(Value(kSourceNoise, i, 1), 256);
  }
}

TEST_F(ModulationTest, GraphSpansTheSoundOnce) {
  EXPECT_EQ(Value(kSourceGraph, 5, 10), 0) << "no curve";
  curve_.Points[1] = {kGraphMaxPosition, kGraphMaxPosition};  // the value is the position
  params_.Graph = &curve_;
  struct Case {
    int32_t index, n, value;
  };
  // 1, 3 and 5 * 16384 / 32768 are 0.5, 1.5 and 2.5: halves go to the even neighbour.
  const Case cases[] = {{1, 32768, 0}, {3, 32768, 2}, {5, 32768, 2},
                        {1, 3, 5461},  {0, 3, 0},     {44100, 44100, 16384}};
  for (const Case& c : cases) EXPECT_EQ(Value(kSourceGraph, c.index, c.n), c.value);
}

// Sixteen steps of one pattern over 16000 samples: each step lasts 1000 samples.
class SequencerTest : public ModulationTest {
 protected:
  SequencerTest() {
    params_.PatternLength = 16;
    params_.PatternCount = 1;
  }
  void SetStep(int32_t entry, int32_t note, bool portamento = false, bool sustain = false) {
    params_.Steps[entry] = {note, uint8_t{portamento}, uint8_t{sustain}};
  }
};

TEST_F(SequencerTest, PitchHoldsOrGlidesTowardTheNextStep) {
  SetStep(0, kA4);
  SetStep(1, kA5);
  for (int32_t i : {0, 500, 999}) EXPECT_EQ(Value(kSourceSeq, i, 16000), 14080) << i;
  EXPECT_EQ(Value(kSourceSeq, 1000, 16000), 28160);
  EXPECT_EQ(Value(kSourceSeq, 2000, 16000), 0) << "a rest";
  SetStep(0, kA4, true);
  struct Case {
    int32_t index, value;
  };
  const Case cases[] = {{0, 14080}, {500, 21120}, {999, 28145}, {1000, 28160}};
  for (const Case& c : cases) EXPECT_EQ(Value(kSourceSeq, c.index, 16000), c.value) << c.index;
}

TEST_F(SequencerTest, TwoPatternsFollowEachOtherAndWrapAround) {
  params_.PatternLength = 4;
  params_.PatternCount = 2;
  for (int32_t q = 0; q < 4; ++q) {
    SetStep(q, 10 + q);
    SetStep(kPatternSteps + q, 20 + q);
  }
  SetStep(4, 99);  // beyond the pattern length: never played
  SetStep(kPatternSteps + 3, kA5, true);
  const int32_t n = 8000;
  for (int32_t s = 0; s < 7; ++s) {
    const int32_t entry = s < 4 ? s : kPatternSteps + s - 4;
    EXPECT_EQ(Value(kSourceSeq, s * 1000 + 10, n), NoteFrequency(params_.Steps[entry].Note) * 32);
  }
  // The eighth step glides toward the first step of pattern 1, halfway at 7500.
  const int32_t y0 = 880 * 32;
  const int32_t y1 = NoteFrequency(10) * 32;
  EXPECT_EQ(Value(kSourceSeq, 7500, n), y0 + (y1 - y0) / 2);
  // The sample after the last plays the first step again, as does a column left of the start.
  EXPECT_EQ(Value(kSourceSeq, n, n), y1);
  EXPECT_EQ(Value(kSourceSeq, -500, n), Value(kSourceSeq, 7500, n));
}

TEST_F(SequencerTest, DamagedPatternsStayInsideTheTables) {
  SetStep(0, 200);  // transposed past the top of the note table
  struct Case {
    int32_t length, count, index, value;
  };
  const Case cases[] = {
      {0, 1, 15999, 13291 * 32},  // length 0 plays as 1: one step over the sound
      {16, 0, 0, 13291 * 32},
      {99, 9, 31999, NoteFrequency(0)},  // 16 x 2 steps: the last one, a rest
      {99, 9, 32000, 13291 * 32},        // the extra sample: step 0, not entry 32
  };
  for (const Case& c : cases) {
    params_.PatternLength = c.length;
    params_.PatternCount = c.count;
    EXPECT_EQ(Value(kSourceSeq, c.index, 32000), c.value) << c.length << "x" << c.count;
    EXPECT_GE(Value(kSourceSEnv, c.index, 32000), 0);
  }
}

TEST_F(SequencerTest, EnvelopeDefaultsHoldTheAmplitude) {
  for (int32_t i : {0, 250, 999, 5000, 15999, 16000})
    EXPECT_EQ(Value(kSourceSEnv, i, 16000), 32768);
}

TEST_F(SequencerTest, EnvelopeShapes) {
  struct Case {
    const char* what;
    int32_t sustainAngle, decayAngle, attackLength;
    bool step1Sustains;
    int32_t index, value;
  };
  const Case cases[] = {
      {"attack starts from 0", 0, 0, 16384, false, 0, 0},
      {"attack halfway", 0, 0, 16384, false, 250, 16384},
      {"next note restarts the attack", 0, 0, 16384, false, 1000, 0},
      {"a sustained note carries on past the attack", 0, 0, 16384, true, 1000, 32768},
      // 32768 - 8 * 4096 * tan(128/257 * 90 degrees)
      {"sustain slope", 128, 0, 0, false, 125, 200},
      // 32768 - 327.68 * 16 * tan(128/257 * 90 degrees), past DecayStart 128 at l = 16711.68
      {"decay", 0, 128, 0, false, 510, 27557},
      {"no decay before a sustained step", 0, 128, 0, true, 510, 32768},
      {"no decay before DecayStart", 0, 128, 0, false, 500, 32768},
      {"never below 0", 0, 256, 0, false, 999, 0},
  };
  for (const Case& c : cases) {
    params_.SustainAngle = c.sustainAngle;
    params_.DecayAngle = c.decayAngle;
    params_.AttackLength = c.attackLength;
    SetStep(1, kA4, false, c.step1Sustains);
    EXPECT_EQ(Value(kSourceSEnv, c.index, 16000), c.value) << c.what;
  }
}

TEST_F(SequencerTest, DecayLooksAtTheFollowingTableEntry) {
  params_.DecayAngle = 128;
  params_.PatternLength = 4;
  params_.PatternCount = 2;
  SetStep(4, kA4, false, true);  // not played, but follows the last step of pattern 1
  SetStep(0, kA4, false, true);  // after entry 31 nothing follows: no wrap to entry 0
  const int32_t n = 8000;
  EXPECT_EQ(Value(kSourceSEnv, 3 * 1000 + 510, n), 32768);
  EXPECT_EQ(Value(kSourceSEnv, 7 * 1000 + 510, n), 27557);
  params_.PatternLength = 16;
  params_.PatternCount = 2;
  EXPECT_EQ(Value(kSourceSEnv, 31 * 1000 + 510, 32000), 27557);
}

}  // namespace
}  // namespace murmitron
