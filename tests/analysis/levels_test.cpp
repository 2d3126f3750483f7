// Levels, loudness and the envelope's times of sounds made to known answers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/sound_description.h"
#include "engine/sample_buffer.h"
#include "synthetic_sounds.h"

namespace murmitron::analysis {
namespace {

TEST(Levels, PeakAndRmsOfSineAndNoise) {
  // A sine's RMS is its peak over root 2; uniform noise's is its peak over root 3.
  struct Case {
    const char* Name;
    std::vector<int16_t> Sound;
    double PeakDb;
    double RmsDb;
  };
  const Case cases[] = {
      {"sine", Sine(440.0, 1.0, 0.5), 20 * std::log10(0.5), 20 * std::log10(0.5 / std::sqrt(2.0))},
      {"noise", WhiteNoise(1.0, 0.5), 20 * std::log10(0.5), 20 * std::log10(0.5 / std::sqrt(3.0))},
  };
  for (const Case& c : cases) {
    const Levels levels = MeasureLevels(c.Sound);
    ASSERT_TRUE(levels.PeakDbfs && levels.RmsDbfs) << c.Name;
    EXPECT_NEAR(*levels.PeakDbfs, c.PeakDb, 0.01) << c.Name;
    EXPECT_NEAR(*levels.RmsDbfs, c.RmsDb, 0.05) << c.Name;
    EXPECT_EQ(levels.AudibleSamples, static_cast<int32_t>(c.Sound.size()) - levels.AudibleBegin)
        << c.Name;
  }
}

TEST(Levels, LoudnessOfTheMeterCalibrationTone) {
  // A 997 Hz sine at -23 dBFS, heard on both speakers, is -23 LUFS by the meter's definition.
  const Levels levels = MeasureLevels(Sine(997.0, 3.0, std::pow(10.0, -23.0 / 20.0)));
  ASSERT_TRUE(levels.LoudnessLufs);
  EXPECT_NEAR(*levels.LoudnessLufs, -23.0, 0.1);
  EXPECT_EQ(IntegratedLoudness(Sine(997.0, 3.0, std::pow(10.0, -23.0 / 20.0))),
            levels.LoudnessLufs);
  // Less than one 400 ms block has no integrated loudness.
  EXPECT_FALSE(MeasureLevels(Sine(997.0, 0.3, 0.5)).LoudnessLufs);
}

TEST(Levels, TruePeakBetweenTheSamples) {
  // A sine at a quarter of the rate, sampled 45 degrees off its crests: every sample is at
  // 0.707 of the wave's true peak.
  std::vector<int16_t> sound(kSampleRate);
  const double amplitude = 0.5;
  for (size_t i = 0; i < sound.size(); ++i) {
    const double phase = std::numbers::pi / 2 * static_cast<double>(i) + std::numbers::pi / 4;
    sound[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
  }
  const Levels levels = MeasureLevels(sound);
  EXPECT_NEAR(*levels.PeakDbfs, 20 * std::log10(amplitude / std::sqrt(2.0)), 0.01);
  ASSERT_TRUE(levels.TruePeakDbtp);
  EXPECT_NEAR(*levels.TruePeakDbtp, 20 * std::log10(amplitude), 0.6);
}

TEST(Levels, ExponentialDecayLastsUntilSixtyDecibelsDown) {
  // Noise from full scale down 60 dB in 200 ms, and on below the floor for 300 ms more.
  const SoundDescription d = DescribeSound(DecayingNoise(0.2, 0.5));
  EXPECT_NEAR(d.AudibleSeconds, 0.2, 0.01);
  EXPECT_EQ(d.Level.AudibleBegin, 0);
  EXPECT_NEAR(d.Envelope.AttackSeconds, 0.0, 0.006);
  EXPECT_NEAR(d.Envelope.DecaySeconds, 0.2, 0.011);
  EXPECT_FALSE(d.Pitch);
}

TEST(Levels, AttackOfALinearRise) {
  // Within 1 dB of the top is 0.891 of the way up a straight rise of 100 ms; a sine that
  // starts at once has no attack and rings for its whole length.
  const SoundDescription ramp = DescribeSound(RampedSine(440.0, 0.1, 1.0, 0.5));
  EXPECT_NEAR(ramp.Envelope.AttackSeconds, 0.0891, 0.006);
  const SoundDescription held = DescribeSound(Sine(440.0, 1.0));
  EXPECT_NEAR(held.Envelope.AttackSeconds, 0.0, 0.006);
  EXPECT_NEAR(held.Envelope.DecaySeconds, 1.0, 0.011);
}

TEST(Levels, SilenceAndNothingDescribeWithoutValues) {
  for (const std::vector<int16_t>& sound :
       {std::vector<int16_t>(kSampleRate, 0), std::vector<int16_t>{}, std::vector<int16_t>{5}}) {
    const SoundDescription d = DescribeSound(sound);
    EXPECT_FALSE(d.Level.PeakDbfs && *d.Level.PeakDbfs > -60.0);
    EXPECT_FALSE(d.Level.LoudnessLufs);
    EXPECT_EQ(d.AudibleSeconds, 0.0);
    EXPECT_EQ(d.Envelope.AttackSeconds, 0.0);
    EXPECT_EQ(d.Envelope.DecaySeconds, 0.0);
    EXPECT_FALSE(d.Spectral.MeanCentroidHz);
    EXPECT_FALSE(d.Pitch);
  }
}

}  // namespace
}  // namespace murmitron::analysis
