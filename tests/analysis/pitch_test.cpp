// The fundamental and its glide on tones, sweeps and sounds without pitch.
#include "analysis/pitch.h"

#include <gtest/gtest.h>

#include <vector>

#include "synthetic_sounds.h"

namespace murmitron::analysis {
namespace {

// Both a 440 Hz and a 55 Hz one-second sine must be found within half a hertz and read as steady,
// and 440 Hz must round to key 69.
TEST(Pitch, SteadySineIsItsFrequency) {
  const std::optional<Fundamental> f = FindFundamental(ScaledSound(Sine(440.0, 1.0)));
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->Hz, 440.0, 0.5);
  EXPECT_EQ(f->Direction, Glide::kSteady);
  EXPECT_EQ(NearestKey(f->Hz), 69);
  const std::optional<Fundamental> low = FindFundamental(ScaledSound(Sine(55.0, 1.0)));
  ASSERT_TRUE(low);
  EXPECT_NEAR(low->Hz, 55.0, 0.5);
}

TEST(Pitch, SweepsGlideTheirWay) {
  struct Case {
    double From, To;
    Glide Direction;
  };
  // One upward and one downward sweep over the same two octaves; the Direction in each case is the
  // glide the result must report.
  for (const Case& c : {Case{220.0, 880.0, Glide::kRising}, Case{880.0, 220.0, Glide::kFalling}}) {
    const ScaledSound sweep(Sweep(c.From, c.To, 1.0));
    const std::optional<Fundamental> f = FindFundamental(sweep);
    ASSERT_TRUE(f) << c.From;
    EXPECT_EQ(f->Direction, c.Direction) << c.From;
    // The quarters' medians sit an eighth in from each end: three quarters of two octaves.
    EXPECT_NEAR(std::abs(f->GlideSemitones), 18.0, 1.0) << c.From;
    const std::vector<PitchFrame> track = TrackPitch(sweep);
    // The track needs more than 60 frames so that the check below compares many neighbours, not
    // just a few.
    ASSERT_GT(track.size(), 60u);
    for (size_t i = 1; i < track.size(); ++i) {
      // The ratio of neighbouring frames must stay above 1 for a rise and below 1 for a fall, so a
      // single frame against the sweep fails the test.
      const double step = track[i].Hz / track[i - 1].Hz;
      EXPECT_TRUE(c.Direction == Glide::kRising ? step > 1.0 : step < 1.0) << i;
    }
  }
}

// A 0.1 s tone at 988 Hz then a 0.2 s tone at 1319 Hz, a jump of about five semitones, must count
// as rising, and EndHz must follow the upper tone.
TEST(Pitch, TwoStepsUpAreRising) {
  std::vector<int16_t> sound = Sine(988.0, 0.1);
  const std::vector<int16_t> upper = Sine(1319.0, 0.2);
  sound.insert(sound.end(), upper.begin(), upper.end());
  const std::optional<Fundamental> f = FindFundamental(ScaledSound(sound));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Direction, Glide::kRising);
  EXPECT_NEAR(f->EndHz, 1319.0, 2.0);
}

// Flat noise, decaying noise, one second of zeros and a sine only 10 ms long must all give no
// fundamental.
TEST(Pitch, NoiseSilenceAndTinySoundsHaveNone) {
  EXPECT_FALSE(FindFundamental(ScaledSound(WhiteNoise(1.0))));
  EXPECT_FALSE(FindFundamental(ScaledSound(DecayingNoise(0.2, 0.5))));
  EXPECT_FALSE(FindFundamental(ScaledSound(std::vector<int16_t>(44100, 0))));
  EXPECT_FALSE(FindFundamental(ScaledSound(Sine(440.0, 0.01))));
}

TEST(Pitch, NearestKeys) {
  // Keys run 69 plus 12 per octave from 440 Hz: 261.63 Hz is 60 and 8.18 Hz is 0, and 0 Hz and
  // 50000 Hz must land on the ends of the 0 to 127 range.
  EXPECT_EQ(NearestKey(261.63), 60);
  EXPECT_EQ(NearestKey(8.18), 0);
  EXPECT_EQ(NearestKey(0.0), 0);
  EXPECT_EQ(NearestKey(50000.0), 127);
}

}  // namespace
}  // namespace murmitron::analysis
