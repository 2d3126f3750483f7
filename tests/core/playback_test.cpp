#include <gtest/gtest.h>

#include <string>

#include "core/murmitron_core.h"
#include "fakes.h"

namespace murmitron {
namespace {

// The core with a recording wave-out device and window. The store's handlers are left out so
// that moving the frequency bar here only moves it; FrequencyBarChange is called by the test.
class PlaybackTest : public ::testing::Test {
 protected:
  PlaybackTest() {
    core.Store.SetHandler({});
    core.PlayLength = 100;
  }

  FakeWaveOut wave;
  FakeWindow window;
  MurmitronCore core{{.WaveOut = &wave, .Window = &window}};
};

TEST_F(PlaybackTest, PlayLoopsThePlayBufferInPlaceWithoutItsLastTwoSamples) {
  core.PlayClick();

  ASSERT_EQ(wave.Opens.size(), 1u);
  EXPECT_EQ(wave.Opens[0].Device, -1);
  EXPECT_EQ(wave.Opens[0].Rate, 22050);
  EXPECT_TRUE(wave.Opens[0].AllowSynchronous);
  ASSERT_EQ(wave.Submits.size(), 1u);
  EXPECT_EQ(wave.Submits[0].Data, core.PlayBuffer());
  EXPECT_EQ(wave.Submits[0].Bytes, 196);
  EXPECT_EQ(wave.Submits[0].RepeatCount, kEndlessRepeat);
  EXPECT_TRUE(core.Playing());
  EXPECT_TRUE(window.Messages.empty());
}

TEST_F(PlaybackTest, PlayOncePlaysOnceAndRefusesSynchronousDrivers) {
  core.PlayOnce1Click();

  ASSERT_EQ(wave.Opens.size(), 1u);
  EXPECT_FALSE(wave.Opens[0].AllowSynchronous);
  ASSERT_EQ(wave.Submits.size(), 1u);
  EXPECT_EQ(wave.Submits[0].Bytes, 196);
  EXPECT_EQ(wave.Submits[0].RepeatCount, 1u);
  EXPECT_TRUE(core.Playing());
}

TEST_F(PlaybackTest, RateIsFiveTimesTheFrequencyBar) {
  const struct { int32_t Bar, Rate; } kCases[] = {{8820, 44100}, {200, 1000}, {4410, 22050}};
  for (const auto& c : kCases) {
    core.Store.Set(ParamId::FrequencyBar, c.Bar);
    core.PlayClick();
    EXPECT_EQ(wave.Opens.back().Rate, c.Rate) << "bar " << c.Bar;
  }
}

TEST_F(PlaybackTest, SoundsShorterThanFourSamplesNeverStart) {
  const struct {
    int32_t Length;
    bool Starts;
    int32_t Bytes;
  } kCases[] = {{4, true, 4}, {5, true, 6}, {3, false, 0}, {0, false, 0}};
  for (const auto& c : kCases) {
    FakeWaveOut device;
    MurmitronCore fresh{{.WaveOut = &device}};
    fresh.PlayLength = c.Length;
    fresh.PlayClick();
    fresh.PlayOnce1Click();
    EXPECT_EQ(fresh.Playing(), c.Starts) << "length " << c.Length;
    if (!c.Starts) {
      EXPECT_TRUE(device.Opens.empty()) << "length " << c.Length;
      continue;
    }
    ASSERT_EQ(device.Submits.size(), 2u);
    EXPECT_EQ(device.Submits[0].Bytes, c.Bytes) << "length " << c.Length;
    EXPECT_EQ(device.Submits[1].Bytes, c.Bytes) << "length " << c.Length;
  }
}

TEST_F(PlaybackTest, PlayWhilePlayingStopsAndStartsAgain) {
  core.PlayClick();
  core.PlayClick();

  EXPECT_EQ(wave.Stops, 1);
  EXPECT_EQ(wave.Opens.size(), 2u);
  EXPECT_EQ(wave.Submits.size(), 2u);
  EXPECT_TRUE(wave.IsOpen);
  EXPECT_TRUE(core.Playing());
}

TEST_F(PlaybackTest, StopActsOnlyWhilePlaying) {
  core.StopClick();
  EXPECT_EQ(wave.Stops, 0);

  core.PlayClick();
  core.StopClick();
  core.StopClick();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_FALSE(wave.IsOpen);
  EXPECT_FALSE(core.Playing());
}

TEST_F(PlaybackTest, ExitStopsPlayback) {
  core.PlayClick();
  core.Exit1Click();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_FALSE(core.Playing());
}

TEST_F(PlaybackTest, DeviceComesFromTheSelectedRow) {
  core.WaveOutRows = {{"Default", -1}, {"Card A", 0}, {"Card C", 2}};
  const struct {
    int32_t Row, Device;
  } kCases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 2}, {3, -1}, {-7, -1}};
  for (const auto& c : kCases) {
    core.SelectedWaveOutRow = c.Row;
    core.PlayClick();
    EXPECT_EQ(wave.Opens.back().Device, c.Device) << "row " << c.Row;
  }
}

TEST_F(PlaybackTest, FailedOpenLeavesPlaybackOffWithoutAMessage) {
  wave.OpenSucceeds = false;
  core.PlayClick();
  core.PlayOnce1Click();

  EXPECT_EQ(wave.Opens.size(), 2u);
  EXPECT_TRUE(wave.Submits.empty());
  EXPECT_FALSE(core.Playing());
  EXPECT_TRUE(window.Messages.empty());
  core.StopClick();
  EXPECT_EQ(wave.Stops, 0);
}

TEST_F(PlaybackTest, FailedSubmitIsReportedOnlyByPlayOnceAndKeepsTheDeviceOpen) {
  wave.SubmitSucceeds = false;
  core.PlayClick();
  EXPECT_TRUE(window.Messages.empty());
  EXPECT_TRUE(core.Playing());

  core.PlayOnce1Click();
  ASSERT_EQ(window.Messages.size(), 1u);
  EXPECT_EQ(window.Messages[0].first, "MMSystem error!");
  EXPECT_EQ(window.Messages[0].second, "Error");
  EXPECT_TRUE(core.Playing());

  core.StopClick();
  EXPECT_EQ(wave.Stops, 2);
  EXPECT_FALSE(core.Playing());
}

TEST_F(PlaybackTest, FrequencyLabelStartsWithoutBlanksAndThenFollowsTheBar) {
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 22050Hz");

  core.Store.Set(ParamId::FrequencyBar, 200);
  core.FrequencyBarChange();
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 1000Hz   ");
  ASSERT_EQ(window.ChangedLabels.size(), 1u);
  EXPECT_EQ(window.ChangedLabels[0], static_cast<int32_t>(LabelId::FrequencyLabel));
  EXPECT_TRUE(wave.Opens.empty());
}

TEST_F(PlaybackTest, FrequencyChangeAfterPlayOnceRestartsLooping) {
  core.PlayOnce1Click();
  core.Store.Set(ParamId::FrequencyBar, 8820);
  core.FrequencyBarChange();

  EXPECT_EQ(wave.Stops, 1);
  ASSERT_EQ(wave.Opens.size(), 2u);
  EXPECT_EQ(wave.Opens[1].Rate, 44100);
  EXPECT_TRUE(wave.Opens[1].AllowSynchronous);
  EXPECT_EQ(wave.Submits[1].RepeatCount, kEndlessRepeat);
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 44100Hz   ");
}

TEST(PlaybackWithoutDeviceTest, PlayDoesNothing) {
  MurmitronCore core;
  core.PlayLength = 100;
  core.PlayClick();
  core.PlayOnce1Click();
  core.StopClick();
  EXPECT_FALSE(core.Playing());
}

// Through the store's handlers, as a window moves the bar.
TEST(PlaybackFrequencyBarTest, MovingTheBarWhilePlayingRestartsAtTheNewRate) {
  FakeWaveOut wave;
  MurmitronCore core{{.WaveOut = &wave}};
  core.PlayLength = 100;
  core.PlayClick();

  core.Store.UserSet(ParamId::FrequencyBar, 1000);

  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 5000Hz   ");
  EXPECT_EQ(wave.Opens.back().Rate, 5000);
  EXPECT_EQ(wave.Submits.back().RepeatCount, kEndlessRepeat);
  EXPECT_TRUE(core.Playing());
}

}  // namespace
}  // namespace murmitron
