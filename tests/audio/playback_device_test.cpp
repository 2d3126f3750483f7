// Playback through a real JACK server (dummy driver): what the program plays is recorded by a
// JACK client of the test's own and compared with the block, sample for sample.
#include <gtest/gtest.h>
#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/rtaudio_wave_out.h"
#include "core/murmitron_core.h"
#include "jack_recorder.h"
#include "jack_server.h"
#include "loop_match.h"
#include "tone_energy.h"

namespace murmitron {
namespace {

constexpr int32_t kDefaultDevice = -1;
constexpr int32_t kBytesPerSample = 2;
// The frequency bar's position for 44100 Hz, the server's own rate: no resampling.
constexpr int32_t kServerRateBar = JackServer::kRate / 5;
// Loops recorded on either side of a change.
constexpr size_t kLoopsHeard = 3;
// Room for what plays while a slow (sanitized) render runs.
constexpr size_t kRecordingCapacity = 30 * JackServer::kRate;

using PlaybackDeviceTest = JackTest;

// The block the core hands the device: the play buffer without its last two samples.
std::vector<int16_t> PlayedBlock(MurmitronCore& core) {
  return {core.Playback().PlayBuffer(),
          core.Playback().PlayBuffer() + core.Playback().PlayLength() - 2};
}

TEST_F(PlaybackDeviceTest, TheLoopIsHeardSampleForSampleAndARefreshWithoutAStop) {
  RtAudioWaveOut wave(RtAudio::UNIX_JACK);
  MurmitronCore core{{.WaveOut = &wave}};
  core.Start();
  core.Store().UserSet(ParamId::FrequencyBar, kServerRateBar);
  core.Store().UserSet(ParamId::Oscillator1CheckBox, 1);
  const std::vector<int16_t> first = PlayedBlock(core);
  ASSERT_TRUE(std::any_of(first.begin(), first.end(), [](int16_t s) { return s != 0; }));
  const size_t loop = first.size();

  JackRecorder recorder(kRecordingCapacity);
  ASSERT_TRUE(recorder.Active());
  core.Play();
  ASSERT_TRUE(core.Playback().Playing());
  ASSERT_TRUE(recorder.ListenToProgram());
  ASSERT_TRUE(recorder.WaitFor(kLoopsHeard * loop));

  // Every sample recorded so far was played before the render below began.
  const size_t beforeRefresh = recorder.Count();
  core.Store().UserSet(ParamId::SineGeneratorFrequencyBar, 660);
  const std::vector<int16_t> second = PlayedBlock(core);
  ASSERT_EQ(second.size(), loop);
  ASSERT_NE(second, first);
  ASSERT_TRUE(core.Playback().Playing());
  ASSERT_TRUE(recorder.WaitFor(recorder.Count() + kLoopsHeard * loop));
  const std::vector<float> heard = recorder.Recording(recorder.Count());
  core.Stop();
  EXPECT_EQ(recorder.Recording(heard.size(), 1), heard) << "the right channel plays the same";

  const LoopedStart start = LongestLoopedStart(heard, first);
  EXPECT_GE(start.Length, beforeRefresh);
  ASSERT_LT(start.Length, heard.size()) << "the refreshed sound was never heard";
  // The new sound goes on from the very position the old one had reached.
  EXPECT_EQ(LoopedRun(heard, start.Length, second, start.Phase), heard.size() - start.Length);
}

// A rising ramp over the block: every sample value occurs once.
std::vector<int16_t> Ramp(size_t frames, int32_t from, int32_t step) {
  std::vector<int16_t> ramp(frames);
  for (size_t k = 0; k < frames; ++k) ramp[k] = static_cast<int16_t>(from + step * int32_t(k));
  return ramp;
}

// A block holding whole cycles of a sine, so that looping it is seamless.
std::vector<int16_t> SineBlock(size_t frames, int32_t cycles, double level) {
  std::vector<int16_t> block(frames);
  for (size_t i = 0; i < frames; ++i) {
    block[i] = static_cast<int16_t>(
        std::lround(level * std::sin(2 * M_PI * cycles * double(i) / double(frames))));
  }
  return block;
}

// Where the recording rises through zero, to a fraction of a sample.
std::vector<double> RisingZeros(const std::vector<float>& recording) {
  std::vector<double> zeros;
  for (size_t i = 1; i < recording.size(); ++i) {
    if (recording[i - 1] < 0 && recording[i] >= 0) {
      zeros.push_back(double(i - 1) + recording[i - 1] / (recording[i - 1] - recording[i]));
    }
  }
  return zeros;
}

TEST_F(PlaybackDeviceTest, AtAnotherRateEachLoopLastsAsLongAsAtThatRate) {
  // One cycle of a sine per loop: its rising zero marks each loop.
  const std::vector<int16_t> block = SineBlock(200, 1, 20000);
  const int32_t bytes = static_cast<int32_t>(block.size()) * kBytesPerSample;
  constexpr size_t kLoops = 6;
  for (int32_t rate : {1000, 22050, 32000}) {
    SCOPED_TRACE(rate);
    const double perLoop = double(block.size()) * JackServer::kRate / rate;
    const size_t wanted = static_cast<size_t>((kLoops + 2) * perLoop);
    RtAudioWaveOut wave(RtAudio::UNIX_JACK);
    JackRecorder recorder(wanted);
    ASSERT_TRUE(wave.Open(kDefaultDevice, rate, true));
    ASSERT_TRUE(wave.Submit(block.data(), bytes, kEndlessRepeat));
    ASSERT_TRUE(recorder.ListenToProgram());
    ASSERT_TRUE(recorder.WaitFor(wanted));
    wave.Stop();

    const std::vector<double> zeros = RisingZeros(recorder.Recording(wanted));
    ASSERT_GE(zeros.size(), kLoops);
    for (size_t w = 1; w < zeros.size(); ++w) {
      EXPECT_NEAR(zeros[w] - zeros[w - 1], perLoop, 0.05) << "loop " << w;
    }
  }
}

TEST_F(PlaybackDeviceTest, AtHalfTheServerRateNoImagesAreHeardOnEitherChannel) {
  // 5000 Hz at 22050 Hz: what lies above 11025 Hz would be images of the conversion.
  const std::vector<int16_t> block = SineBlock(441, 100, 16000);
  constexpr size_t kMeasured = 4096;
  RtAudioWaveOut wave(RtAudio::UNIX_JACK);
  JackRecorder recorder(kMeasured);
  ASSERT_TRUE(wave.Open(kDefaultDevice, JackServer::kRate / 2, true));
  ASSERT_TRUE(wave.Submit(block.data(), static_cast<int32_t>(block.size()) * kBytesPerSample,
                          kEndlessRepeat));
  ASSERT_TRUE(recorder.ListenToProgram());
  ASSERT_TRUE(recorder.WaitFor(kMeasured));
  wave.Stop();

  for (size_t channel = 0; channel < JackRecorder::kChannels; ++channel) {
    const std::vector<float> heard = recorder.Recording(kMeasured, channel);
    EXPECT_LT(PowerAboveDb({heard.begin(), heard.end()}, JackServer::kRate, 11025 * 1.02), -85.0)
        << "channel " << channel;
  }
}

TEST_F(PlaybackDeviceTest, PlayOnceEndsInSilenceAtTheBlocksEnd) {
  // A second of distinct samples, long enough to connect before it ends.
  const std::vector<int16_t> block = Ramp(JackServer::kRate, -JackServer::kRate / 2, 1);
  constexpr size_t kSilenceHeard = 4096;
  RtAudioWaveOut wave(RtAudio::UNIX_JACK);
  JackRecorder recorder(block.size() + kSilenceHeard);
  ASSERT_TRUE(wave.Open(kDefaultDevice, JackServer::kRate, false));
  ASSERT_TRUE(wave.Submit(block.data(), static_cast<int32_t>(block.size()) * kBytesPerSample, 1));
  ASSERT_TRUE(recorder.ListenToProgram());
  ASSERT_TRUE(recorder.WaitFor(1));

  // Each sample value occurs once in the block, so the first one heard says where playing was.
  const size_t from =
      static_cast<size_t>(std::lround(recorder.Recording(1)[0] * 32768.0f) + JackServer::kRate / 2);
  ASSERT_LT(from, block.size());
  const size_t rest = block.size() - from;
  ASSERT_TRUE(recorder.WaitFor(rest + kSilenceHeard));
  const std::vector<float> heard = recorder.Recording(rest + kSilenceHeard);
  wave.Stop();

  EXPECT_EQ(LoopedRun(heard, 0, block, from), rest);
  EXPECT_TRUE(std::all_of(heard.begin() + std::ptrdiff_t(rest), heard.end(),
                          [](float s) { return s == 0.0f; }));
}

// The stream opened ahead (at start-up, at the rate then set) is the one the first start plays
// through, at the rate the start asks for, whether the opening has ended by then or not.
TEST_F(PlaybackDeviceTest, AStreamOpenedAheadPlaysTheFirstStartAtItsOwnRate) {
  const std::vector<int16_t> block = Ramp(JackServer::kRate / 2, -JackServer::kRate / 4, 1);
  RtAudioWaveOut wave(RtAudio::UNIX_JACK);
  JackRecorder recorder(4 * block.size());
  wave.OpenAhead(kDefaultDevice, JackServer::kRate / 2);
  ASSERT_FALSE(wave.Lost());
  ASSERT_TRUE(wave.Open(kDefaultDevice, JackServer::kRate, false));
  ASSERT_TRUE(wave.Submit(block.data(), static_cast<int32_t>(block.size()) * kBytesPerSample,
                          kEndlessRepeat));
  ASSERT_TRUE(recorder.ListenToProgram());
  ASSERT_TRUE(recorder.WaitFor(2 * block.size()));
  const std::vector<float> heard = recorder.Recording(2 * block.size());
  wave.Stop();
  const size_t from =
      static_cast<size_t>(std::lround(heard[0] * 32768.0f) + JackServer::kRate / 4);
  ASSERT_LT(from, block.size());
  EXPECT_EQ(LoopedRun(heard, 0, block, from), heard.size()) << "not sample for sample";
}

}  // namespace
}  // namespace murmitron
