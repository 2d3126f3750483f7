#include "engine/oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <utility>

#include "engine/arith.h"
#include "modulation_sets.h"

namespace murmitron {
namespace {

constexpr int32_t kFullVolume = 32768;
constexpr int32_t kHalfVolume = 16384;
constexpr int32_t kUnityMaster = 256;
constexpr int32_t kFullAttenuation = 256;
// Start phases in 1/256 of a period.
constexpr int32_t kEighth = 32;
constexpr int32_t kQuarter = 64;
constexpr int32_t kThreeEighths = 96;
constexpr int32_t kHalf = 128;
constexpr int32_t kFiveEighths = 160;
constexpr int32_t kThreeQuarters = 192;
// 441 Hz has a period of exactly 100 samples; 400 Hz one of 110.25, so no sample lands on a
// pulse edge or on a multiple of pi.
constexpr int32_t kGoldenFrequency = 441;
constexpr int32_t kOffGridFrequency = 400;
constexpr int32_t kSampleRate = 44100;
// Frequency modulation counts in 1/16 Hz.
constexpr int32_t kPerHz = 16;

// Attenuations: every harmonic silent except the (m, attenuation) pairs given.
std::array<int32_t, kHarmonicCount> Harmonics(
    std::initializer_list<std::pair<int32_t, int32_t>> on) {
  std::array<int32_t, kHarmonicCount> h{};
  h.fill(kFullAttenuation);
  for (const auto& [m, attenuation] : on) h[m - 1] = attenuation;
  return h;
}

OscillatorParams Voice(uint8_t wave, int32_t frequency, int32_t volume, int32_t phase = 0) {
  OscillatorParams p;
  p.WaveType = wave;
  p.Frequency = frequency;
  p.Volume = volume;
  p.Phase = phase;
  p.Active = 1;
  return p;
}

class OscillatorTest : public ::testing::Test {
 protected:
  // Adds the voice into the first count samples of the sound buffer as they are.
  const int16_t* AddInto(const OscillatorParams& params, int32_t count, bool calm = false,
                         int32_t master = kUnityMaster) {
    SampleBuffer& sound = sound_.Buffer();
    sound.Count = count;
    RenderOscillator(sound, master, params, inputs_, calm);
    return sound.Samples;
  }

  // The voice alone, rendered into silence.
  const int16_t* Render(const OscillatorParams& params, int32_t count, bool calm = false) {
    std::fill(sound_.Buffer().Samples, sound_.Buffer().Samples + count, int16_t{0});
    return AddInto(params, count, calm);
  }

  // Makes an envelope (1..3) or an LFO (4, 5) give the same value at every index.
  void SetConstant(int32_t source, int32_t value) {
    if (source >= kSourceEnv1 && source <= kSourceEnv3) {
      modulators_.Envelopes[source] = {.Attack = 0, .Sustain = 256, .Base = value};
    } else {
      modulators_.Lfos[source - kSourceLfo1 + 1] = {.Frequency = 0, .Base = value};
    }
  }

  static void FillSlot(SampleStorage& slot, std::initializer_list<int16_t> samples) {
    SampleBuffer& b = slot.Buffer();
    b.Count = 0;
    for (const int16_t s : samples) b.Samples[b.Count++] = s;
  }

  SampleStorage sound_;
  SampleStorage slot1_;
  SampleStorage slot2_;
  ModulatorParams modulators_;
  CustomWaveTable custom_{};
  RandomGenerator random_;
  OscillatorInputs inputs_{&slot1_.Buffer(), &slot2_.Buffer(), &modulators_, &custom_, &random_};
};

// A 441 Hz sine at half volume, and settings that must come out the same: another frequency
// scaled back to 441, modulated frequency or volume, and a negative frequency that mirrors it.
TEST_F(OscillatorTest, SineGoldenSamplesUnderEquivalentSettings) {
  constexpr std::array<int16_t, 5> kGolden = {-1029, -2053, -3070, -4075, -5063};
  struct Case {
    const char* name;
    int32_t frequency, relative, volume;
    ModulationSet frequencyMod, volumeMod;
    int32_t sign;
  };
  const Case cases[] = {
      {"plain", kGoldenFrequency, 1000, kHalfVolume, {}, {}, 1},
      {"relative 1/2", 882, 500, kHalfVolume, {}, {}, 1},
      {"relative 3", 147, 3000, kHalfVolume, {}, {}, 1},
      {"None item ignored", kGoldenFrequency, 1000, kHalfVolume, test::SourceSet({kSourceNone}),
       test::SourceSet({kSourceNone}), 1},
      {"frequency from Env1", 0, 1000, kHalfVolume, test::SourceSet({kSourceEnv1}), {}, 1},
      {"two sources add", 0, 1000, kHalfVolume, test::SourceSet({kSourceEnv2, kSourceLfo1}), {}, 1},
      {"modulated then scaled", 0, 500, kHalfVolume, test::SourceSet({kSourceEnv3}), {}, 1},
      {"volume from Env2", kGoldenFrequency, 1000, kFullVolume, {}, test::SourceSet({kSourceEnv2}), 1},
      {"volumes multiply",
       kGoldenFrequency,
       1000,
       kFullVolume,
       {},
       test::SourceSet({kSourceEnv2, kSourceSEnv}),
       1},
      {"negative frequency", -kGoldenFrequency, 1000, kHalfVolume, {}, {}, -1},
      {"driven negative", kGoldenFrequency, 1000, kHalfVolume, test::SourceSet({kSourceLfo2}), {}, -1},
  };
  // Env2 doubles as a half volume and, with LFO1, as 441 Hz.
  SetConstant(kSourceEnv1, kGoldenFrequency * kPerHz);
  SetConstant(kSourceEnv2, kHalfVolume);
  SetConstant(kSourceLfo1, kGoldenFrequency * kPerHz - kHalfVolume);
  SetConstant(kSourceEnv3, 2 * kGoldenFrequency * kPerHz);
  SetConstant(kSourceLfo2, -2 * kGoldenFrequency * kPerHz);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OscillatorParams p = Voice(kWaveSin, c.frequency, c.volume);
    p.RelativeFrequency = c.relative;
    p.FrequencyModulation = c.frequencyMod;
    p.VolumeModulation = c.volumeMod;
    const int16_t* out = Render(p, kGolden.size());
    for (size_t i = 0; i < kGolden.size(); ++i) EXPECT_EQ(out[i], c.sign * kGolden[i]) << i;
  }
}

TEST_F(OscillatorTest, ZeroVolumeOrMasterLeavesBufferUnchanged) {
  constexpr int32_t kCount = 300;
  for (const auto& [volume, master] : {std::pair{0, kUnityMaster}, std::pair{kFullVolume, 0}}) {
    for (int32_t i = 0; i < kCount; ++i) sound_.Buffer().Samples[i] = static_cast<int16_t>(i * 97);
    const int16_t* out =
        AddInto(Voice(kWaveSquare, kGoldenFrequency, volume), kCount, /*calm=*/true, master);
    for (int32_t i = 0; i < kCount; ++i) ASSERT_EQ(out[i], static_cast<int16_t>(i * 97)) << i;
  }
}

// At 0 Hz the phase stays at its start, so each wave's value there comes out at every sample,
// inverted and scaled by the volume.
TEST_F(OscillatorTest, WaveValuesAtFixedPhases) {
  struct Case {
    const char* name;
    uint8_t wave;
    int32_t phase, shape, volume, expected;
  };
  const Case cases[] = {
      {"sine top", kWaveSin, kQuarter, 1024, kHalfVolume, -16384},
      {"abs sine low", kWaveAbsSin, 0, 1024, kHalfVolume, 19661},  // -1.2 -> 19660.8
      {"abs sine top", kWaveAbsSin, kHalf, 1024, kHalfVolume, -13107},
      {"triangle start", kWaveTriangle, 0, 1024, kHalfVolume, -16384},
      {"triangle middle", kWaveTriangle, kHalf, 1024, kHalfVolume, 16384},
      {"triangle quarter", kWaveTriangle, kQuarter, 1024, kHalfVolume, 0},
      {"saw quarter", kWaveSaw, kQuarter, 1024, kHalfVolume, 8192},
      {"saw three quarters", kWaveSaw, kThreeQuarters, 1024, kHalfVolume, -8192},
      {"2xsaw falling", kWaveDoubleSaw, kEighth, 1024, kHalfVolume, -12288},
      {"2xsaw quarter", kWaveDoubleSaw, kQuarter, 1024, kHalfVolume, -8192},
      {"2xsaw rising", kWaveDoubleSaw, kFiveEighths, 1024, kHalfVolume, 12288},
      {"square inside pulse", kWaveSquare, kEighth, 1024, kFullVolume, -32767},
      {"square after pulse", kWaveSquare, kFiveEighths, 1024, kFullVolume, 32767},
      {"cube root of -0.5", kWaveSaw, kQuarter, 512, kHalfVolume, 13004},
      {"cube of -0.5", kWaveSaw, kQuarter, 1536, kHalfVolume, 2048},
      {"full scale survives any exponent", kWaveSin, kQuarter, 2048, kHalfVolume, -16384},
      {"custom keeps its sign", kWaveCustom, kQuarter, 1024, kFullVolume, 12345},
      // A damaged shape below 0 gives a negative exponent: tiny values blow up and saturate,
      // zero stays zero.
      {"negative exponent near zero", kWaveSin, kHalf, -1024, kFullVolume, -32767},
      {"negative exponent at zero", kWaveSaw, kHalf, -1024, kFullVolume, 0},
  };
  custom_[256] = 12345;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OscillatorParams p = Voice(c.wave, 0, c.volume, c.phase);
    p.Shape = c.shape;
    const int16_t* out = Render(p, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(out[i], c.expected) << i;
  }
}

// The shape sets the square's duty cycle, from the control or from shape modulation.
TEST_F(OscillatorTest, SquarePulseWidthFollowsShape) {
  struct Case {
    int32_t shape;
    ModulationSet shapeMod;
    double highFraction;
  };
  const Case cases[] = {
      {0, {}, 0.0},
      {512, {}, 0.25},
      {1024, {}, 0.5},
      {2048, {}, 0.9995},                                // the shape stops at 1.999
      {1024, test::SourceSet({kSourceLfo1}), 0.25},              // 1 - 0.5
      {0, test::SourceSet({kSourceEnv3, kSourceLfo2}), 0.9995},  // driven past the limit
  };
  SetConstant(kSourceLfo1, -16384);
  SetConstant(kSourceEnv3, 32767);
  SetConstant(kSourceLfo2, 32767);
  constexpr int32_t kCount = 221;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    OscillatorParams p = Voice(kWaveSquare, kOffGridFrequency, kFullVolume);
    p.Shape = c.shape;
    p.ShapeModulation = c.shapeMod;
    const int16_t* out = Render(p, kCount);
    for (int32_t i = 0; i < kCount; ++i) {
      const double position = (kOffGridFrequency * (i + 1)) % kSampleRate;  // of the period
      EXPECT_EQ(out[i], position < c.highFraction * kSampleRate ? -32767 : 32767) << i;
    }
  }
}

// Harmonic m runs at m times the phase, start phase included, with weight (256 - value) * 128.
TEST_F(OscillatorTest, HarmonicSumsAtFixedPhases) {
  std::array<int32_t, kHarmonicCount> start{};
  for (int32_t m = 1; m <= kHarmonicCount; ++m) start[m - 1] = 256 - 256 / m;
  struct Case {
    const char* name;
    uint8_t wave;
    int32_t phase, shape, volume;
    std::array<int32_t, kHarmonicCount> harmonics;
    int32_t expected;
  };
  const Case cases[] = {
      // 32768 * sin(pi/2) + 16384 * sin(3 pi/2)
      {"first and third", kWaveSin, kQuarter, 1024, kHalfVolume, Harmonics({{1, 0}, {3, 128}}),
       -8192},
      // Odd harmonics at (256 div m) * 128 alternate in sign: 24704 in all.
      {"start values", kWaveSin, kQuarter, 1024, kHalfVolume, start, -12352},
      // The shape does not narrow the pulse here: still high at 3/8 of a period.
      {"square ignores shape", kWaveSquare, kThreeEighths, 512, kHalfVolume, Harmonics({{1, 0}}),
       -16384},
      // Shaped one by one: -(0.75^3 + 0.5^3) * 32768, not -(1.25^3) * 32768.
      {"each harmonic shaped", kWaveSaw, kEighth, 1536, kHalfVolume, Harmonics({{1, 0}, {2, 0}}),
       8960},
      // Third harmonic at 3/4 of a period: entry round(0.75 * 1023) = 767, not 768.
      {"custom spans 1023", kWaveCustom, kQuarter, 1024, kFullVolume, Harmonics({{3, 0}}), 1000},
  };
  custom_[767] = 1000;
  custom_[768] = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OscillatorParams p = Voice(c.wave, 0, c.volume, c.phase);
    p.Shape = c.shape;
    p.HarmonicsActive = 1;
    p.Harmonics = c.harmonics;
    const int16_t* out = Render(p, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(out[i], c.expected) << i;
  }
}

// Over one slow period every custom entry is played: 0..1024 alone, 0..1023 as a harmonic.
TEST_F(OscillatorTest, CustomWaveCoversItsTable) {
  for (int32_t k = 0; k < kCustomWaveSize; ++k) custom_[k] = static_cast<int16_t>(k);
  for (const uint8_t harmonic : {0, 1}) {
    SCOPED_TRACE(harmonic);
    OscillatorParams p = Voice(kWaveCustom, 1, kFullVolume);
    p.HarmonicsActive = harmonic;
    p.Harmonics = Harmonics({{1, 0}});
    const int16_t* out = Render(p, kSampleRate);
    const std::set<int16_t> played(out, out + kSampleRate);
    EXPECT_EQ(played.size(), harmonic ? 1024u : 1025u);
    EXPECT_EQ(*played.begin(), 0);
    EXPECT_EQ(*played.rbegin(), harmonic ? 1023 : 1024);
  }
}

TEST_F(OscillatorTest, SilentVoices) {
  struct Case {
    const char* name;
    uint8_t wave, harmonic;
    int32_t frequency, attenuation;
  };
  const Case cases[] = {
      {"all harmonics off", kWaveSin, 1, kGoldenFrequency, kFullAttenuation},
      {"noise has no harmonics", kWaveNoise, 1, kGoldenFrequency, 0},
      {"sample 1 has no harmonics", kWaveSample1, 1, kGoldenFrequency, 0},
      {"sample 2 has no harmonics", kWaveSample2, 1, kGoldenFrequency, 0},
      {"2xsaw has no harmonics", kWaveDoubleSaw, 1, kGoldenFrequency, 0},
      {"noise at 0 Hz", kWaveNoise, 0, 0, 0},
      {"unknown wave", kWaveTypeCount, 0, kGoldenFrequency, 0},
      {"unknown wave, harmonic", 255, 1, kGoldenFrequency, 0},
  };
  FillSlot(slot1_, {1000, -2000, 3000});
  FillSlot(slot2_, {-500, 700});
  random_.RandomSeed = 777;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OscillatorParams p = Voice(c.wave, c.frequency, kFullVolume, kQuarter);
    p.HarmonicsActive = c.harmonic;
    p.Harmonics.fill(c.attenuation);
    const int16_t* out = Render(p, 500, /*calm=*/true);
    for (int32_t i = 0; i < 500; ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_EQ(random_.RandomSeed, 777u);
  }
}

// At 4410 Hz one slot sample passes per output sample, and the phase moves before the first
// read; running backwards from phase 0 the phase is lifted to 100 periods and falls from there.
TEST_F(OscillatorTest, SampleWavesReadTheirSlots) {
  FillSlot(slot1_, {11, -22, 33, -44, 55, -66, 77});
  FillSlot(slot2_, {-5, 6, -7, 8, -9});
  struct Case {
    uint8_t wave;
    int32_t frequency;
    const SampleBuffer& slot;
    int32_t first, step;  // output i is slot sample (first + step * i) mod count
  };
  const Case cases[] = {
      {kWaveSample1, 4410, slot1_.Buffer(), 1, 1},
      {kWaveSample2, 4410, slot2_.Buffer(), 1, 1},
      {kWaveSample1, -4410, slot1_.Buffer(), 999, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    const int16_t* out = Render(Voice(c.wave, c.frequency, kFullVolume), 30);
    for (int32_t i = 0; i < 30; ++i) {
      EXPECT_EQ(out[i], c.slot.Samples[(c.first + c.step * i) % c.slot.Count]) << i;
    }
  }
}

// A damaged preset can ask for absurd frequencies: the slot index must stay inside the slot.
TEST_F(OscillatorTest, SampleWaveIndexStaysInsideSlotAtExtremeFrequencies) {
  FillSlot(slot1_, {1234, 1234, 1234, 1234, 1234});
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (const int32_t frequency : {kMax, -kMax}) {
    SCOPED_TRACE(frequency);
    OscillatorParams p = Voice(kWaveSample1, frequency, kFullVolume);
    p.RelativeFrequency = kMax;
    const int16_t* out = Render(p, 1000);
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(out[i], 1234) << i;
  }
}

// Running backwards the phase is lifted by 100 periods, never left negative: a saw falls.
TEST_F(OscillatorTest, NegativeFrequencyRunsSawBackwards) {
  const int16_t* out = Render(Voice(kWaveSaw, -kOffGridFrequency, kHalfVolume), 400);
  for (int32_t i = 0; i < 400; ++i) {
    const double position = 1.0 - (kOffGridFrequency * (i + 1)) % kSampleRate / double{kSampleRate};
    EXPECT_EQ(out[i], RoundToInt(kHalfVolume - kFullVolume * position)) << i;
  }
}

// The noise draws a new value each time the phase passes a multiple of pi (at 400 Hz: after
// samples 55.125, 110.25, 165.375) and holds it; it starts at 0.
TEST_F(OscillatorTest, NoiseHoldsEachDrawForHalfAPeriod) {
  random_.RandomSeed = 12345;
  RandomGenerator expected = random_;
  std::array<int32_t, 3> draws{};
  for (int32_t& d : draws) d = RoundToInt(-(2.0 * RandomReal(expected) - 1.0) * kHalfVolume);
  const int16_t* out = Render(Voice(kWaveNoise, kOffGridFrequency, kHalfVolume), 200);
  for (int32_t i = 0; i < 200; ++i) {
    const int32_t want = i < 55 ? 0 : draws[i < 110 ? 0 : (i < 165 ? 1 : 2)];
    ASSERT_EQ(out[i], want) << i;
  }
  EXPECT_EQ(random_.RandomSeed, expected.RandomSeed);
}

// With calm at exactly 0 Hz the held value decays by 0.98 * 0.9978 per sample.
TEST_F(OscillatorTest, CalmDecaysAHeldValue) {
  const int16_t* out = Render(Voice(kWaveSaw, 0, kFullVolume, kQuarter), 4, /*calm=*/true);
  const int16_t golden[] = {16384, 16021, 15666, 15319};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(out[i], golden[i]) << i;
}

// The abs sine averages 4/pi - 1.2 of full scale; calm takes that offset out.
TEST_F(OscillatorTest, CalmRemovesTheOffset) {
  constexpr int32_t kCount = 44100;
  constexpr int32_t kTail = 1000;  // the last ten periods
  for (const bool calm : {false, true}) {
    SCOPED_TRACE(calm);
    const int16_t* out = Render(Voice(kWaveAbsSin, kGoldenFrequency, kHalfVolume), kCount, calm);
    double sum = 0;
    for (int32_t i = kCount - kTail; i < kCount; ++i) sum += out[i];
    const double offset = calm ? 0.0 : -(4.0 / kPi - 1.2) * kHalfVolume;  // about -1199
    EXPECT_NEAR(sum / kTail, offset, 20.0);
  }
}

// The sum is limited to the sample range (so is an out-of-range sample already in the buffer)
// and rounded with halves to even.
TEST_F(OscillatorTest, OutputIsLimitedAndRounded) {
  struct Case {
    int16_t before;
    int32_t phase, volume, master;
    int16_t after;
  };
  const Case cases[] = {
      {30000, kHalf, kFullVolume, kUnityMaster, 32767},  // 30000 + 32768
      {-30000, 0, kFullVolume, kUnityMaster, -32767},    // -30000 - 32768
      {-32768, 0, 0, kUnityMaster, -32767},
      // A full-scale square at volume 128 * 5 / 256 / 32768 adds exactly -2.5 or +2.5.
      {0, 0, 128, 5, -2},
      {0, kHalf, 128, 5, 2},
      {10, 0, 128, 3, 8},  // 10 - 1.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    sound_.Buffer().Samples[0] = c.before;
    EXPECT_EQ(AddInto(Voice(kWaveSquare, 0, c.volume, c.phase), 1, false, c.master)[0], c.after);
  }
}

}  // namespace
}  // namespace murmitron
