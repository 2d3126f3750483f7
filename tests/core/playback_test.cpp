/*
 * Checks playing the rendered sound on a fake wave-out device: device choice from the list row,
 * the rate from the frequency bar, looping against playing once, and what the core does when
 * opening or submitting fails. Play and PlayOnce each stop playback that is already running, open
 * the device, and submit the play buffer without its last two samples. Moving the frequency bar
 * rewrites its label and, while playing, restarts looping at the new rate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "fakes.h"
#include "slot_files.h"

namespace murmitron {
namespace {

// The length combo's index 0 makes the sound as long as sample slot 1.
constexpr int32_t kLengthOfSample1 = 0;
constexpr int32_t kSoundLength = 100;

// Renders a sound of the given length: as long as sample slot 1, which holds that many samples.
void RenderSoundOfLength(MurmitronCore& core, int32_t length) {
  SetControls(core, {{ParamId::SampleLengthComboBox, kLengthOfSample1}});
  // Only the length counts, so the slot holds silence.
  test::LoadSlot(core, kSlot1, std::vector<int16_t>(static_cast<size_t>(length)));
  core.RenderAll();
}

// A started core with a sound of 100 samples, a recording wave-out device and window, and three
// wave-out devices to choose from. What the window recorded while it was set up is forgotten.
class PlaybackTest : public ::testing::Test {
 protected:
  PlaybackTest() {
    // The rows pair a name with a device number; the first row, -1, is the default device.
    catalog.WaveOut = {{"Default", -1}, {"Card A", 0}, {"Card C", 2}};
    core.Start();
    RenderSoundOfLength(core, kSoundLength);
    EXPECT_EQ(core.Playback().PlayLength(), kSoundLength);
    // Labels changed while rendering are forgotten, so tests see only their own label changes.
    window.ChangedLabels.clear();
  }

  FakeWaveOut wave;
  FakeCatalog catalog;
  FakeWindow window;
  MurmitronCore core{{.WaveOut = &wave, .Catalog = &catalog, .Window = &window}};
};

TEST_F(PlaybackTest, PlayLoopsThePlayBufferInPlaceWithoutItsLastTwoSamples) {
  core.Play();

  ASSERT_EQ(wave.Opens.size(), 1u);
  EXPECT_EQ(wave.Opens[0].Device, -1);
  // The frequency bar starts at a rate of 22050.
  EXPECT_EQ(wave.Opens[0].Rate, 22050);
  EXPECT_TRUE(wave.Opens[0].AllowSynchronous);
  ASSERT_EQ(wave.Submits.size(), 1u);
  EXPECT_EQ(wave.Submits[0].Data, core.Playback().PlayBuffer());
  // 100 samples less the last two is 98 samples of 16 bits: 196 bytes.
  EXPECT_EQ(wave.Submits[0].Bytes, 196);
  EXPECT_EQ(wave.Submits[0].RepeatCount, kEndlessRepeat);
  EXPECT_TRUE(core.Playback().Playing());
  EXPECT_TRUE(window.Messages.empty());
}

TEST_F(PlaybackTest, PlayOncePlaysOnceAndRefusesSynchronousDrivers) {
  core.PlayOnce();

  ASSERT_EQ(wave.Opens.size(), 1u);
  EXPECT_FALSE(wave.Opens[0].AllowSynchronous);
  ASSERT_EQ(wave.Submits.size(), 1u);
  EXPECT_EQ(wave.Submits[0].Bytes, 196);
  // PlayOnce submits the buffer for exactly one pass, and it opens the device without allowing a
  // synchronous driver.
  EXPECT_EQ(wave.Submits[0].RepeatCount, 1u);
  EXPECT_TRUE(core.Playback().Playing());
}

TEST_F(PlaybackTest, RateIsFiveTimesTheFrequencyBar) {
  // Each bar position times 5 gives the rate: 8820 gives 44100, 200 gives 1000.
  const struct { int32_t Bar, Rate; } kCases[] = {{8820, 44100}, {200, 1000}, {4410, 22050}};
  for (const auto& c : kCases) {
    core.Store().Set(ParamId::FrequencyBar, c.Bar);
    core.Play();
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
    // Each length needs its own core and device, so the fixture's sound and counts are not used.
    MurmitronCore fresh{{.WaveOut = &device}};
    fresh.Start();
    RenderSoundOfLength(fresh, c.Length);
    ASSERT_EQ(fresh.Playback().PlayLength(), c.Length);
    fresh.Play();
    // Play and then PlayOnce each submit, so a started sound makes two submissions of the same
    // size.
    fresh.PlayOnce();
    EXPECT_EQ(fresh.Playback().Playing(), c.Starts) << "length " << c.Length;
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
  core.Play();
  core.Play();

  // The second Play stops the first playback once, then opens and submits again.
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_EQ(wave.Opens.size(), 2u);
  EXPECT_EQ(wave.Submits.size(), 2u);
  EXPECT_TRUE(wave.IsOpen);
  EXPECT_TRUE(core.Playback().Playing());
}

TEST_F(PlaybackTest, StopActsOnlyWhilePlaying) {
  // Nothing is playing yet, so the device is not stopped.
  core.Stop();
  EXPECT_EQ(wave.Stops, 0);

  core.Play();
  core.Stop();
  // The second Stop finds nothing playing and does not stop the device again.
  core.Stop();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_FALSE(wave.IsOpen);
  EXPECT_FALSE(core.Playback().Playing());
}

TEST_F(PlaybackTest, ExitStopsPlayback) {
  core.Play();
  core.Stop();
  EXPECT_EQ(wave.Stops, 1);
  EXPECT_FALSE(core.Playback().Playing());
}

TEST_F(PlaybackTest, DeviceComesFromTheSelectedRow) {
  const struct {
    int32_t Row, Device;
  } kCases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 2}, {3, -1}, {-7, -1}};
  for (const auto& c : kCases) {
    core.SelectWaveOutRow(c.Row);
    core.Play();
    EXPECT_EQ(wave.Opens.back().Device, c.Device) << "row " << c.Row;
  }
}

TEST_F(PlaybackTest, FailedOpenLeavesPlaybackOffWithoutAMessage) {
  wave.OpenSucceeds = false;
  core.Play();
  core.PlayOnce();

  // Each call tries to open, but with no open nothing is submitted and playback stays off.
  EXPECT_EQ(wave.Opens.size(), 2u);
  EXPECT_TRUE(wave.Submits.empty());
  EXPECT_FALSE(core.Playback().Playing());
  EXPECT_TRUE(window.Messages.empty());
  // Stop finds nothing playing, so the device is never stopped.
  core.Stop();
  EXPECT_EQ(wave.Stops, 0);
}

TEST_F(PlaybackTest, FailedSubmitIsReportedOnlyByPlayOnceAndKeepsTheDeviceOpen) {
  wave.SubmitSucceeds = false;
  core.Play();
  EXPECT_TRUE(window.Messages.empty());
  EXPECT_TRUE(core.Playback().Playing());

  // PlayOnce stops the playback Play left running, opens again, and on the failed submit shows the
  // error box.
  core.PlayOnce();
  ASSERT_EQ(window.Messages.size(), 1u);
  EXPECT_EQ(window.Messages[0].first, "MMSystem error!");
  EXPECT_EQ(window.Messages[0].second, "Error");
  EXPECT_TRUE(core.Playback().Playing());

  core.Stop();
  // One stop from PlayOnce and one from Stop make two.
  EXPECT_EQ(wave.Stops, 2);
  EXPECT_FALSE(core.Playback().Playing());
}

TEST_F(PlaybackTest, FrequencyLabelStartsWithoutBlanksAndThenFollowsTheBar) {
  // The start-up caption has no trailing blanks; the bar's handler writes three.
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 22050Hz");

  core.Store().Set(ParamId::FrequencyBar, 200);
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 1000Hz   ");
  // Exactly one label change is announced to the window, and it is the frequency label.
  ASSERT_EQ(window.ChangedLabels.size(), 1u);
  EXPECT_EQ(window.ChangedLabels[0], static_cast<int32_t>(LabelId::FrequencyLabel));
  // Nothing was playing, so changing the rate opens no device.
  EXPECT_TRUE(wave.Opens.empty());
}

TEST_F(PlaybackTest, FrequencyChangeAfterPlayOnceRestartsLooping) {
  core.PlayOnce();
  // The new rate of 8820 × 5 = 44100 restarts playback as a loop, not as a single pass.
  core.Store().Set(ParamId::FrequencyBar, 8820);

  EXPECT_EQ(wave.Stops, 1);
  ASSERT_EQ(wave.Opens.size(), 2u);
  EXPECT_EQ(wave.Opens[1].Rate, 44100);
  EXPECT_TRUE(wave.Opens[1].AllowSynchronous);
  EXPECT_EQ(wave.Submits[1].RepeatCount, kEndlessRepeat);
  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 44100Hz   ");
}

TEST(PlaybackWithoutDeviceTest, PlayDoesNothing) {
  // The core has no wave-out device, so Play, PlayOnce and Stop find none and playback never
  // starts.
  MurmitronCore core;
  core.Start();
  RenderSoundOfLength(core, kSoundLength);
  core.Play();
  core.PlayOnce();
  core.Stop();
  EXPECT_FALSE(core.Playback().Playing());
}

// Through the store's handlers, as a window moves the bar.
TEST(PlaybackFrequencyBarTest, MovingTheBarWhilePlayingRestartsAtTheNewRate) {
  FakeWaveOut wave;
  MurmitronCore core{{.WaveOut = &wave}};
  core.Start();
  RenderSoundOfLength(core, kSoundLength);
  core.Play();

  // UserSet fires the bar's handler as a moved bar would: 1000 × 5 gives 5000 Hz.
  core.Store().UserSet(ParamId::FrequencyBar, 1000);

  EXPECT_EQ(core.Label(LabelId::FrequencyLabel), "Frequency: 5000Hz   ");
  EXPECT_EQ(wave.Opens.back().Rate, 5000);
  EXPECT_EQ(wave.Submits.back().RepeatCount, kEndlessRepeat);
  EXPECT_TRUE(core.Playback().Playing());
}

}  // namespace
}  // namespace murmitron
