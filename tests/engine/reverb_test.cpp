#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/filters.h"
#include "engine/sample_buffer.h"

namespace murmitron {
namespace {

using Points = std::vector<std::pair<int32_t, int16_t>>;

// The generator's state after a number of draws from 0, stepped here on its own.
uint32_t StateAfter(int32_t draws) {
  uint32_t state = 0;
  for (int32_t i = 0; i < draws; ++i) state = state * 134775813u + 1u;
  return state;
}

class ReverbTest : public ::testing::Test {
 protected:
  // A sound of n samples, zero but for the given points (which may lie beyond n); scratch
  // gets the same count and the generator starts again from 0.
  SampleBuffer& Sound(int32_t n, const Points& points = {}) {
    SampleBuffer& sound = sound_.Buffer();
    sound.Count = n;
    std::fill_n(sound.Samples, kBufferCapacity, int16_t{0});
    for (const auto& [index, value] : points) sound.Samples[index] = value;
    scratch_.Buffer().Count = n;
    random_.RandomSeed = 0;
    return sound;
  }
  void Reverb(int32_t volume, int32_t lengthMs, int32_t attackMs, int32_t cutOff) {
    ApplyReverb(sound_.Buffer(), scratch_.Buffer(), volume, lengthMs, attackMs, cutOff, random_);
  }
  std::vector<int16_t> SoundSamples() const {
    const SampleBuffer& b = sound_.Buffer();
    return std::vector<int16_t>(b.Samples, b.Samples + b.Count);
  }
  SampleBuffer& Scratch() { return scratch_.Buffer(); }
  uint32_t Seed() const { return random_.RandomSeed; }

 private:
  SampleStorage sound_;
  SampleStorage scratch_;
  RandomGenerator random_;
};

TEST_F(ReverbTest, SilentReflectionsStillDrawTwiceEach) {
  struct Case {
    int32_t n, lengthMs, draws;
  };
  // 20 ms is 882 samples, 45 reflections; 2000 ms is 88200 samples, 4411 reflections. An
  // empty sound draws all the same; a length of 0 does nothing at all.
  const Case cases[] = {{50, 20, 90}, {0, 20, 90}, {50, 2000, 8822}, {50, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " length=" << c.lengthMs);
    Sound(c.n, {{0, 32767}, {1, -32767}, {2, 5}});
    const std::vector<int16_t> before = SoundSamples();
    Reverb(0, c.lengthMs, 0, 128);
    EXPECT_EQ(SoundSamples(), before);
    EXPECT_EQ(Seed(), StateAfter(c.draws));
    EXPECT_EQ(Scratch().Count, c.n);
  }
}

TEST_F(ReverbTest, ReflectionsAreDelayedFadingCopies) {
  struct Case {
    int32_t volume, lengthMs;
    Points out;
  };
  // 1 ms is 44 samples, three reflections. From seed 0 they land at 0, 37 and 45 with gains
  // -14355, -1479 and 4 at volume 16384; a volume beyond the bar's range gives gains beyond
  // 16 bits (-87614, -9024, 24) and the first sample is limited.
  const Case cases[] = {
      {16384, 1, {{0, 17982}, {37, -1444}, {45, 3}}},
      {100000, 1, {{0, -32767}, {37, -8812}, {45, 23}}},
  };
  constexpr int32_t kN = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume=" << c.volume);
    Sound(kN, {{0, 32000}});
    Reverb(c.volume, c.lengthMs, 0, 256);
    std::vector<int16_t> expected(kN, 0);
    for (const auto& [index, value] : c.out) expected[index] = value;
    EXPECT_EQ(SoundSamples(), expected);
    EXPECT_EQ(Seed(), StateAfter(6));
  }
}

TEST_F(ReverbTest, ReflectsTheLowPassedSoundAfterTheAttack) {
  // 2 ms is 88 samples, five reflections; the attack of 1 ms puts the first at 44 + r. The
  // copy is low-passed at 1/4, so each reflection is a decaying tail.
  Sound(200, {{5, 32000}, {6, -32000}, {7, -32000}, {8, -32000}});
  Reverb(5000, 2, 1, 128);
  const std::vector<int16_t> out = SoundSamples();
  const Points expected = {{5, 32000}, {6, -32000}, {9, 0},     {49, -1106},
                           {50, 276},  {60, 209},   {100, -27}, {131, 1}};
  for (const auto& [index, value] : expected) EXPECT_EQ(out[index], value) << "at " << index;
  EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0), -52917);
  EXPECT_EQ(std::count(out.begin() + 132, out.end(), 0), 200 - 132);
}

TEST_F(ReverbTest, ScratchHoldsTheSoundWithOnlyItsOwnCountFiltered) {
  // Scratch's count is the length before the feedback stage appended silence.
  constexpr int32_t kN = 60;
  constexpr int32_t kFiltered = 40;
  constexpr int16_t kAfterEnd = 777;
  Points points;
  for (int32_t i = 0; i < kN; ++i) points.emplace_back(i, 1000);
  points.emplace_back(kN, kAfterEnd);
  Sound(kN, points);
  Scratch().Count = kFiltered;
  const std::vector<int16_t> before = SoundSamples();

  Reverb(0, 20, 0, 128);

  EXPECT_EQ(SoundSamples(), before);
  EXPECT_EQ(Scratch().Count, kFiltered);
  const int16_t* scratch = Scratch().Samples;
  EXPECT_EQ(scratch[0], 250);
  EXPECT_EQ(scratch[1], 437);
  EXPECT_LT(scratch[kFiltered - 1], 1000);
  for (int32_t i = kFiltered; i < kN; ++i) EXPECT_EQ(scratch[i], 1000) << "at " << i;
  EXPECT_EQ(scratch[kN], kAfterEnd) << "the sample after the end comes along";
}

TEST_F(ReverbTest, FullStorageSoundCopiesNoFurther) {
  SampleBuffer& sound = Sound(kBufferCapacity, {{kBufferCapacity - 1, -1234}});
  Reverb(0, 20, 0, 256);
  EXPECT_EQ(Scratch().Samples[kBufferCapacity - 1], -1234);
  EXPECT_EQ(sound.Samples[kBufferCapacity - 1], -1234);
  EXPECT_EQ(Seed(), StateAfter(90));
}

TEST_F(ReverbTest, EveryReflectionLimitsTheSamplesItReaches) {
  // The first reflection lands at 44 (attack 1 ms, r = 0): even at gain 0 it limits -32768
  // from there on, while a sample before it keeps -32768.
  Sound(100, {{10, -32768}, {90, -32768}});
  Reverb(0, 20, 1, 256);
  const std::vector<int16_t> out = SoundSamples();
  EXPECT_EQ(out[10], -32768);
  EXPECT_EQ(out[90], -32767);
}

}  // namespace
}  // namespace murmitron
