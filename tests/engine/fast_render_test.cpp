// The quick oscillator and reverb paths against the straightforward ones they stand in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_points.h"
#include "engine/fast_oscillator.h"
#include "engine/filters.h"
#include "engine/reverb_plan.h"
#include "engine/vector_math.h"
#include "vector_levels.h"
#include "modulation_sets.h"

namespace murmitron {
namespace {

// Not a multiple of any vector width, so the scalar tails run too.
constexpr int32_t kLength = 6001;
constexpr int32_t kMaster = 200;

struct Case {
  std::string Name;
  uint8_t Wave;
  bool Harmonics;
  bool Calm;
  int32_t Shape;
  ModulationSet Volume, Frequency, ShapeList;
  int32_t Frequency_ = 330;
};

// Every wave in both modes, every source in each of the three lists, the random ones included,
// and shaping on both sides of a straight wave.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const char* waves[] = {"Sin",   "AbsSin", "Square",  "Triangle", "Saw",
                         "Noise", "Custom", "Sample1", "Sample2",  "DoubleSaw"};
  for (uint8_t wave = 0; wave < kWaveTypeCount; ++wave) {
    for (const bool harmonics : {false, true}) {
      cases.push_back({std::string(waves[wave]) + (harmonics ? "Harmonic" : "Single"), wave,
                       harmonics, wave % 2 == 0, 1536, test::SourceSet({kSourceEnv2}),
                       test::SourceSet({kSourceEnv1, kSourceSeq}), test::SourceSet({kSourceLfo1})});
    }
  }
  for (int32_t source = kSourceEnv1; source < kModulationSourceCount; ++source) {
    const std::string name = "Source" + std::to_string(source);
    cases.push_back({name + "Volume", kWaveSin, true, true, 700, test::SourceSet({source}), {}, {}});
    cases.push_back({name + "Frequency", kWaveSaw, false, false, 1024, {}, test::SourceSet({source}), {}});
    cases.push_back({name + "Shape", kWaveTriangle, true, false, 1300, {}, {}, test::SourceSet({source})});
  }
  // The Noise wave draws between the random sources' reads.
  cases.push_back({"NoiseWithRandomSources", kWaveNoise, false, true, 900, test::SourceSet({kSourceNoise}),
                   test::SourceSet({kSourceLfo2}), test::SourceSet({kSourceLfo1})});
  // Frequency modulation driving the phase backwards, and to exactly 0 Hz with calm.
  cases.push_back({"FallingPhase", kWaveSin, true, true, 1024, {}, test::SourceSet({kSourceLfo2}), {}, 0});
  return cases;
}

// The sources' parameters, the random LFOs among them, with slots and a custom wave to read.
class FastOscillatorTest : public ::testing::TestWithParam<Case> {
 protected:
  FastOscillatorTest() {
    m.Envelopes[1] = {.Attack = 30,
                      .Sustain = 40,
                      .FadeOut = 100,
                      .Amplitude = 24000,
                      .Base = -3000,
                      .Shape = 300,
                      .Iterations = 3};
    m.Envelopes[2] = {.Attack = 10,
                      .Sustain = 0,
                      .FadeOut = 200,
                      .Amplitude = 32768,
                      .Base = 0,
                      .Shape = 180,
                      .Iterations = 1};
    m.Envelopes[3] = {.Attack = 0,
                      .Sustain = 256,
                      .FadeOut = 0,
                      .Amplitude = 9000,
                      .Base = 100,
                      .Shape = 256,
                      .Iterations = 2};
    m.Lfos[1] = {.Frequency = 300, .Amplitude = 12000, .Base = 0, .Kind = kLfoRandom};
    m.Lfos[2] = {.Frequency = 90, .Amplitude = 30000, .Base = -4000, .Kind = kLfoSine};
    m.Noise = {.Frequency = 800, .Amplitude = 20000, .Base = 500};
    curve = test::CurveOf({{0, -9000}, {5000, 30000}, {16384, 2000}});
    m.Graph = &curve;
    for (int32_t k = 0; k < kPatternSteps; ++k) {
      m.Steps[k] = {.Note = 20 + 3 * k,
                    .Portamento = static_cast<uint8_t>(k % 2),
                    .Sustain = static_cast<uint8_t>(k % 3 == 1)};
    }
    m.PatternLength = 8;
    for (int32_t k = 0; k < kCustomWaveSize; ++k)
      custom[k] = static_cast<int16_t>(k * 61 % 50000 - 25000);
    for (SampleStorage* s : {&slot1, &slot2}) {
      s->Buffer().Count = s == &slot1 ? 3001 : 77;
      for (int32_t i = 0; i < s->Buffer().Count; ++i) {
        s->Buffer().Samples[i] =
            static_cast<int16_t>((i * (s == &slot1 ? 97 : 5011)) % 60000 - 30000);
      }
    }
  }

  // The sound: a ramp, so the limiting of the sum is exercised too.
  static void Prefill(SampleBuffer& b) {
    b.Count = kLength;
    for (int32_t i = 0; i < kLength; ++i)
      b.Samples[i] = static_cast<int16_t>(i * 11 % 65535 - 32767);
  }

  OscillatorInputs Inputs(RandomGenerator& random) {
    return {&slot1.Buffer(), &slot2.Buffer(), &m, &custom, &random};
  }

  ModulatorParams m;
  GraphCurve curve;
  CustomWaveTable custom{};
  SampleStorage slot1, slot2;
};

TEST_P(FastOscillatorTest, MatchesTheStraightforwardRenderAtEveryVectorLevel) {
  const Case& c = GetParam();
  OscillatorParams p;
  for (int32_t k = 0; k < kHarmonicCount; ++k) p.Harmonics[k] = k % 5 == 3 ? 256 : 16 * k;
  p.Volume = 30000;
  p.Frequency = c.Frequency_;
  p.Shape = c.Shape;
  p.Phase = 40;
  p.Active = 1;
  p.HarmonicsActive = c.Harmonics ? 1 : 0;
  p.WaveType = c.Wave;
  p.VolumeModulation = c.Volume;
  p.FrequencyModulation = c.Frequency;
  p.ShapeModulation = c.ShapeList;

  SampleStorage expected;
  Prefill(expected.Buffer());
  RandomGenerator expectedRandom{.RandomSeed = 12345};
  RenderOscillator(expected.Buffer(), kMaster, p, Inputs(expectedRandom), c.Calm);

  WorkerPair workers;
  OscillatorRenderer renderer(workers);
  for (const VectorLevel level : LevelsToTry()) {
    SetVectorLevel(level);
    SampleStorage actual;
    Prefill(actual.Buffer());
    RandomGenerator random{.RandomSeed = 12345};
    renderer.BeginRender();
    renderer.Render(actual.Buffer(), kMaster, p, Inputs(random), c.Calm);
    renderer.Finish();
    EXPECT_EQ(random.RandomSeed, expectedRandom.RandomSeed);
    int32_t worst = 0;
    for (int32_t i = 0; i < kLength; ++i) {
      worst = std::max(worst, std::abs(actual.Buffer().Samples[i] - expected.Buffer().Samples[i]));
    }
    EXPECT_LE(worst, 1) << "at vector level " << static_cast<int>(level);
  }
  SetVectorLevel(SupportedVectorLevel());
}

INSTANTIATE_TEST_SUITE_P(AllWavesAndSources, FastOscillatorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

// The tiles and threads give every sample the same reflections in the same order: the same
// sound to the bit, and the same draws.
TEST(ReverbPlanTest, AddsTheSameReflectionsAsTheStraightforwardReverb) {
  struct Setting {
    int32_t Volume, LengthMs, AttackMs, CutOff, Count;
  };
  const Setting settings[] = {
      {8000, 2000, 15, 200, 150000},  // the longest reverb, over more than a tile per half
      {16384, 20, 0, 256, 1001},      // short, odd count
      {40000, 300, 50, 128, 20000},   // gains beyond 16 bits
      {3000, 2500, 0, 64, 9000},      // longer than the plan holds
      {5000, 100, 10, 100, 3},        // a sound shorter than every delay
      {32767, 50, 0, 256, 70000},     // every sample value, unfiltered, at gains up to +-32767
  };
  WorkerPair workers;
  ReverbPlan plan(workers);
  for (const VectorLevel level : LevelsToTry()) {
    SetVectorLevel(level);
    for (const Setting& s : settings) {
      SampleStorage expected, actual, scratch1, scratch2;
      for (SampleStorage* storage : {&expected, &actual}) {
        SampleBuffer& b = storage->Buffer();
        b.Count = s.Count;
        for (int32_t i = 0; i < s.Count; ++i)
          b.Samples[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
      }
      RandomGenerator r1{.RandomSeed = 99}, r2{.RandomSeed = 99};
      ApplyReverb(expected.Buffer(), scratch1.Buffer(), s.Volume, s.LengthMs, s.AttackMs, s.CutOff,
                  r1);
      plan.Apply(actual.Buffer(), scratch2.Buffer(), s.Volume, s.LengthMs, s.AttackMs, s.CutOff,
                 r2);
      EXPECT_TRUE(std::equal(expected.Buffer().Samples, expected.Buffer().Samples + s.Count,
                             actual.Buffer().Samples))
          << "length " << s.LengthMs << " at vector level " << static_cast<int>(level);
      EXPECT_EQ(r1.RandomSeed, r2.RandomSeed);
    }
  }
  SetVectorLevel(SupportedVectorLevel());
}

// Every 16-bit sample at gains below, at and above unity.
TEST(WrapOverdriveQuickTest, FoldsEverySampleAsTheStraightforwardFold) {
  constexpr int32_t kSamples = 65536;
  for (const VectorLevel level : LevelsToTry()) {
    SetVectorLevel(level);
    for (const int32_t gain : {256, 512, 1000, 2048}) {
      SampleStorage expected, actual;
      for (SampleStorage* storage : {&expected, &actual}) {
        storage->Buffer().Count = kSamples;
        for (int32_t i = 0; i < kSamples; ++i) {
          storage->Buffer().Samples[i] = static_cast<int16_t>(i - 32768);
        }
      }
      ApplyWrapOverdrive(expected.Buffer(), gain);
      ApplyWrapOverdriveQuick(actual.Buffer(), gain);
      int32_t worst = 0;
      for (int32_t i = 0; i < kSamples; ++i) {
        worst =
            std::max(worst, std::abs(actual.Buffer().Samples[i] - expected.Buffer().Samples[i]));
      }
      EXPECT_LE(worst, 1) << "gain " << gain << " at vector level " << static_cast<int>(level);
    }
  }
  SetVectorLevel(SupportedVectorLevel());
}

}  // namespace
}  // namespace murmitron
