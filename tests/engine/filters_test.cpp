#include "engine/filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/sample_buffer.h"

namespace murmitron {
namespace {

using Samples = std::vector<int16_t>;

// A sound and a modulation buffer over storages as large as the program's.
class StageTest : public ::testing::Test {
 protected:
  SampleBuffer& Sound(const Samples& samples) { return Fill(sound_.Buffer(), samples); }
  SampleBuffer& Modulation(const Samples& samples) { return Fill(mod_.Buffer(), samples); }
  Samples SoundSamples() const {
    const SampleBuffer& b = sound_.Buffer();
    return Samples(b.Samples, b.Samples + b.Count);
  }
  SampleBuffer& Ring() { return mod_.Buffer(); }

 private:
  static SampleBuffer& Fill(SampleBuffer& b, const Samples& samples) {
    b.Count = static_cast<int32_t>(samples.size());
    std::copy(samples.begin(), samples.end(), b.Samples);
    return b;
  }
  SampleStorage sound_;
  SampleStorage mod_;
};

using AverageFilterTest = StageTest;
using CutOffTest = StageTest;
using ResonanceTest = StageTest;
using ModulateVolumeTest = StageTest;
using FeedBackTest = StageTest;
using WrapOverdriveTest = StageTest;

TEST_F(AverageFilterTest, WeighsTheAverageAheadAndTheRest) {
  struct Case {
    int32_t w, treble, bass;
    Samples in, out;
  };
  const Samples twelve(12, 1000);
  const Case cases[] = {
      // Nothing is added from i = n - w - 2 on, so the sum runs down past zero.
      {1, 0, 256, {0, 100, 200, 300, 400, 500}, {100, 200, 300, 0, -400, -900}},
      {1, 256, 256, {0, 100, -200, 300, 32000, -5}, {0, 100, -200, 300, 32000, -5}},
      {2, 256, 0, twelve, {0, 0, 0, 0, 0, 0, 0, 0, 500, 1000, 1500, 2000}},
      // A window longer than the sound starts from the samples there are; the divisor stays w.
      {10, 0, 256, {300, 600, 900}, {150, 90, 0}},
      // Both the average and the result stop at +-32512.
      {1, 0, 256, {32767, 32767, 32767, 32767}, {32512, 0, -32512, -32512}},
      {1, 256, 0, {32767, -32767}, {32512, -32512}},
      // The weighting truncates toward zero: -255 / 256 is 0, -510 / 256 is -1.
      {1, 0, 255, {0, 1, 1}, {0, 0, -1}},
      {0, 0, 0, {5, -7, 9}, {5, -7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "w=" << c.w << " treble=" << c.treble << " bass=" << c.bass);
    ApplyAverageFilter(Sound(c.in), c.w, c.treble, c.bass);
    EXPECT_EQ(SoundSamples(), c.out);
  }
}

int32_t OpenForFirstHalf(const ModulatorParams&, RandomGenerator&, int32_t i, int32_t n) {
  return i < n / 2 ? 32768 : 0;
}
int32_t AboveUnity(const ModulatorParams&, RandomGenerator&, int32_t, int32_t) { return 40000; }
int32_t NegativeHalf(const ModulatorParams&, RandomGenerator&, int32_t, int32_t) { return -16384; }
// A sequence copied into the graph and inverted reaches this far below zero.
int32_t FarBelowZero(const ModulatorParams&, RandomGenerator&, int32_t, int32_t) { return -425312; }

TEST_F(CutOffTest, SquaresTheControlIntoTheCoefficient) {
  struct Case {
    int32_t cutOff;
    ModulatorFunc source;
    Samples in, out;
  };
  const Case cases[] = {
      {128, nullptr, {0, 32000, 32000, 32000}, {0, 8000, 14000, 18500}},
      {128, nullptr, {-101, 0}, {-25, -18}},
      {256, nullptr, {-32768, 32767, 5, -5}, {-32768, 32767, 5, -5}},
      {300, nullptr, {-32768, 32767, 5, -5}, {-32768, 32767, 5, -5}},
      {0, nullptr, {32767, -32767, 1000}, {0, 0, 0}},
      // No lower limit: a negative control is squared like a positive one.
      {-128, nullptr, {0, 32000, 32000, 32000}, {0, 8000, 14000, 18500}},
      // A source replaces the constant; it is asked with the sound's length, so half the
      // sound passes and the rest holds the last value.
      {0, OpenForFirstHalf, {100, 200, 300, 400}, {100, 200, 200, 200}},
      {0, AboveUnity, {-32768, 32767, 5}, {-32768, 32767, 5}},
      {0, NegativeHalf, {0, 32000, 32000, 32000}, {0, 8000, 14000, 18500}},
      // Far below zero the filter is unstable: y is formed exactly, kept in 32 bits, and the
      // sample keeps its low 16 bits.
      {0, FarBelowZero, {1000, 0, 0, 0}, {-28141, -32215, 14007, -11874}},
  };
  ModulatorParams params;
  RandomGenerator random;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cutOff=" << c.cutOff << " in[0]=" << c.in[0]);
    ApplyCutOff(Sound(c.in), c.cutOff, ModulationInput{c.source, &params, &random});
    EXPECT_EQ(SoundSamples(), c.out);
  }
}

TEST_F(ResonanceTest, DryVolumeLeavesTheSoundAlone) {
  const Samples in = {0, 32767, -32767, 12345, -1};
  const struct {
    int32_t calm, dependence;
    int16_t mod;
  } cases[] = {{256, 0, 32767}, {0, 256, -32768}, {128, 128, 0}};
  for (const auto& c : cases) {
    ApplyResonance(Sound(in), 0, c.calm, Modulation(Samples(in.size(), c.mod)), c.dependence);
    EXPECT_EQ(SoundSamples(), in);
  }
}

TEST_F(ResonanceTest, RingsAndCalmsDown) {
  struct Case {
    int32_t volume, calm, dependence;
    Samples mod, in, out;
  };
  const Samples impulse = {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Samples flat(10, 10000);
  const Case cases[] = {
      // Without stiffness nothing moves: full wet is silence, half wet halves (ties to even).
      {256, 256, 0, Samples(5, 0), {1000, -32767, 32767, 5, 7}, {0, 0, 0, 0, 0}},
      {128, 256, 0, Samples(5, 0), {1, 3, 5, -1, -3}, {0, 2, 2, 0, -2}},
      // Twice wet is the inverted dry signal, limited.
      {512, 256, 0, Samples(2, 0), {-32768, 100}, {32767, -100}},
      // Calming speed 256 with dependence 0 is undamped.
      {256, 256, 0, flat, impulse, {0, 305, 517, 571, 451, 193, -124, -403, -559, -545}},
      // Stiffness dropping to 0 damps by 0.85 on top of the calming speed.
      {256,
       256,
       0,
       {10000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       impulse,
       {0, 305, 480, 595, 665, 701, 711, 702, 680, 649}},
      {256, 200, 256, Samples(10, 20000), impulse, {0, 151, 83, 27, 5, -1, -1, 0, 0, 0}},
      {384,
       256,
       128,
       Samples(10, 32767),
       impulse,
       {-500, 1871, -25, -712, 19, 271, -11, -103, 5, 39}},
      // The velocity limit keeps a full-scale drive from running away.
      {256,
       256,
       0,
       Samples(10, 32767),
       Samples(10, 32767),
       {0, 32767, 23701, 11572, 32767, 7847, 28456, 32767, -1761, 32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume=" << c.volume << " calm=" << c.calm
                                    << " dependence=" << c.dependence << " mod[0]=" << c.mod[0]);
    ApplyResonance(Sound(c.in), c.volume, c.calm, Modulation(c.mod), c.dependence);
    EXPECT_EQ(SoundSamples(), c.out);
  }
}

TEST_F(ModulateVolumeTest, ScalesByTheModulatedGain) {
  struct Case {
    int32_t depth;
    int16_t mod;
    Samples in, out;
  };
  const Case cases[] = {
      // The gain runs 32256..32767 at depth 256; the products truncate toward zero.
      {256, 0, {32767, -32767, 0, 100}, {32511, -32511, 0, 99}},
      {256, 32767, {32767, -32767}, {32766, -32766}},
      {256, -32768, {32767, -32767}, {32255, -32255}},
      {0, -32768, {-32768, 32767, 1}, {-32768, 32767, 1}},
      {32768, -16384, {32767, -32768, 3}, {-16383, 16384, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth=" << c.depth << " mod=" << c.mod);
    ModulateVolume(Sound(c.in), Modulation(Samples(c.in.size(), c.mod)), c.depth);
    EXPECT_EQ(SoundSamples(), c.out);
  }
}

TEST_F(FeedBackTest, EchoesComeRoundTheRing) {
  struct Case {
    int32_t volume, delay;
    bool cyclic;
    Samples in, out;
  };
  const Samples some = {1000, -2000, 32767, -32767, 7};
  const Case cases[] = {
      {32768, 3, false, some, some},
      {32768, 3, true, some, some},
      // The last of the n + 1 steps takes sample 0 again with the echo that came round.
      {0, 2, false, {1000, 0, 0, 0}, {2000, 0, 1000, 0}},
      {16384, 1, false, {1000, 0, 0}, {1125, 500, 250}},
      {16384, 1, false, {-1001, 0}, {-1251, -500}},
      {0, 1, false, {30000, 30000}, {32767, 32767}},
      // The warm-up leaves the end's echoes in the ring for the beginning, and the last step
      // reads sample 0 as the main pass has already made it.
      {0, 2, true, {1000, 0, 0, 0}, {6000, 0, 3000, 0}},
      // No ring at all feeds nothing back.
      {0, 0, false, some, some},
      {0, -16, true, some, some},
      // A delay beyond the storage is a ring of the whole storage: no echo comes round here.
      {0, 1 << 30, false, {1000, 0, 0, 0}, {1000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "volume=" << c.volume << " delay=" << c.delay << " cyclic=" << c.cyclic);
    ApplyFeedBack(Sound(c.in), Ring(), c.volume, c.delay, c.cyclic);
    EXPECT_EQ(SoundSamples(), c.out);
  }
}

TEST_F(FeedBackTest, RingStorageIsClearedOnlyAsFarAsTheDelay) {
  constexpr int16_t kStale = 77;
  SampleBuffer& ring = Ring();
  std::fill_n(ring.Samples, kBufferCapacity, kStale);

  ApplyFeedBack(Sound({}), ring, 0, 8, true);
  EXPECT_EQ(ring.Samples[0], kStale) << "an empty sound returns before touching the ring";
  ApplyFeedBack(Sound({1, 2, 3}), ring, 0, 0, false);
  EXPECT_EQ(ring.Samples[0], kStale) << "a zero delay must not walk stale storage";

  ApplyFeedBack(Sound({1, 2, 3}), ring, 32768, 8, false);
  EXPECT_EQ(ring.Samples[7], 0);
  EXPECT_EQ(ring.Samples[8], kStale);

  ApplyFeedBack(Sound({1, 2, 3}), ring, 32768, kBufferCapacity + 5, false);
  EXPECT_EQ(ring.Samples[kBufferCapacity - 1], 0);
}

TEST_F(WrapOverdriveTest, FoldsTheSine) {
  struct Case {
    int32_t g;
    Samples in, out;
  };
  const Case cases[] = {
      {256, {32767, 16384, 0, -16384, -32768}, {32767, 23170, 0, -23170, -32767}},
      // Twice the gain reaches the peak at a quarter scale and folds back beyond it.
      {512, {8192, 16384, 32767, -8192}, {32767, 0, -6, -32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "g=" << c.g);
    ApplyWrapOverdrive(Sound(c.in), c.g);
    EXPECT_EQ(SoundSamples(), c.out);
  }
}

}  // namespace
}  // namespace murmitron
