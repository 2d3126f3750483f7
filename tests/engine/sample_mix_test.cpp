#include "engine/sample_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace murmitron {
namespace {

constexpr int32_t kGain255 = 255;

// A buffer over its own vector of samples.
struct Samples {
  explicit Samples(std::vector<int16_t> values) : Values(std::move(values)) {}
  SampleBuffer Buffer() { return {static_cast<int32_t>(Values.size()), Values.data()}; }
  std::vector<int16_t> Values;
};

std::vector<int16_t> Mix(int32_t n, Samples slot1, Samples slot2, SampleGains gains,
                         const SampleStep& step) {
  std::vector<int16_t> out(n);
  SampleBuffer sound{n, out.data()};
  MixSampleSlots(sound, slot1.Buffer(), slot2.Buffer(), gains, step);
  return out;
}

TEST(SampleMixTest, GainsFollowVolumeFaderAndSwitches) {
  struct Case {
    int32_t volume, fader;
    bool on1, on2;
    int32_t gain1, gain2;
  };
  const Case cases[] = {
      {256, 0, true, true, 256, 0},  {128, 128, true, true, 64, 64}, {256, 64, true, true, 192, 64},
      {256, 64, false, true, 0, 64}, {256, 256, true, true, 0, 256}, {100, 50, true, false, 80, 0},
  };
  for (const Case& c : cases) {
    const SampleGains gains = CrossFadedGains(c.volume, c.fader, c.on1, c.on2);
    EXPECT_EQ(gains.Slot1, c.gain1) << c.volume << " " << c.fader;
    EXPECT_EQ(gains.Slot2, c.gain2) << c.volume << " " << c.fader;
  }
}

TEST(SampleMixTest, PositionMovesBeforeEachReadAndWrapsByTruncation) {
  // Envelope 1 held at 8192 adds one sample per step, unscaled.
  ModulatorParams modulators;
  modulators.Envelopes[1] = EnvelopeParams{0, 0, 0, 0, 8192, 256, 1};
  RandomGenerator random;
  constexpr int64_t kBarStep = 32;  // position units per step of the frequency bar
  // The bar's step counts only with None among the sources.
  struct Case {
    int32_t frequencyBar;
    bool none, env1;
    std::vector<int16_t> expected;
  };
  const Case cases[] = {
      {256, true, false, {20, 30, 40, 10, 20, 30}},
      {-256, true, false, {40, 30, 20, 10, 40, 30}},
      {128, true, false, {10, 20, 20, 30, 30, 40}},
      // Half a sample back still truncates to sample 0; a whole one wraps to the end.
      {-128, true, false, {10, 40, 30, 30, 20, 20}},
      {512, true, false, {30, 10, 30, 10, 30, 10}},
      {256, true, true, {30, 10, 30, 10, 30, 10}},
      {-512, false, true, {20, 30, 40, 10, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequencyBar);
    SampleStep step{c.none ? c.frequencyBar * kBarStep : 0, {}, &modulators, &random};
    step.Sources[kSourceEnv1] = c.env1 ? 1 : 0;
    EXPECT_EQ(Mix(6, Samples({10, 20, 30, 40}), Samples({}), {kGain255, 0}, step), c.expected);
  }
}

TEST(SampleMixTest, SumIsDividedBy255AndLimitedToSixteenBits) {
  const SampleStep still{};
  EXPECT_EQ(Mix(2, Samples({32767}), Samples({}), {256, 0}, still),
            (std::vector<int16_t>{32767, 32767}));
  EXPECT_EQ(Mix(2, Samples({-32767}), Samples({}), {256, 0}, still),
            (std::vector<int16_t>{-32768, -32768}));
  // Slots of different lengths wrap on their own: (s1 + s2) * 128 / 255.
  const SampleStep forward{256 * 32};
  EXPECT_EQ(Mix(3, Samples({100, 200, 300}), Samples({1000, 2000}), {128, 128}, forward),
            (std::vector<int16_t>{1104, 652, 1054}));
}

TEST(SampleMixTest, SlotsAsLongAsTheBufferWrapWithoutOverflow) {
  std::vector<int16_t> full(kBufferCapacity, 0);
  full.front() = 555;
  full.back() = 1234;
  for (const int32_t direction : {-1, 1}) {
    const SampleStep step{direction * kPositionsPerSample};
    const std::vector<int16_t> mixed =
        Mix(kBufferCapacity, Samples(full), Samples({}), {kGain255, 0}, step);
    // Backwards the first read is the last sample; forwards the last read is the first one.
    EXPECT_EQ(direction < 0 ? mixed.front() : mixed.back(), direction < 0 ? 1234 : 555);
  }
}

TEST(SampleMixTest, PeakIsReachedFrom32500EitherSign) {
  struct Case {
    std::vector<int16_t> samples;
    bool reached;
  };
  const Case cases[] = {
      {{0, 32500, 0}, true},
      {{0, -32500, 0}, true},
      {{32499, -32499, 0}, false},
      {{-32768, 0, 0}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> samples = c.samples;
    samples.push_back(32767);  // beyond the count: not looked at
    EXPECT_EQ(ReachesPeak(samples.data(), static_cast<int32_t>(c.samples.size())), c.reached);
  }
}

TEST(SampleMixTest, SynthesizedPartIsAddedWithinSixteenBits) {
  std::vector<int16_t> sound = {30000, -30000, 5, 7};
  const std::vector<int16_t> other = {30000, -30000, -5, 99};
  SampleBuffer buffer{3, sound.data()};
  AddLimited(buffer, other.data());
  EXPECT_EQ(sound, (std::vector<int16_t>{32767, -32768, 0, 7}));
}

}  // namespace
}  // namespace murmitron
