#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/murmitron_core.h"
#include "engine/filters.h"
#include "fakes.h"

namespace murmitron {
namespace {

constexpr int32_t kNoneOnly = 1;  // a modulation list with item 0 alone selected
constexpr int32_t kNothing = 0;   // a modulation list with no item selected
constexpr int32_t kSampleGain255 = 255;
using Settings = std::initializer_list<std::pair<ParamId, int32_t>>;

// A core in the state start-up leaves the render controls in: None selected in the modulation
// lists, "Custom" length, one pattern of one step. No oscillator is active, no sample is mixed.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    Configure({{ParamId::CutOffModulationBox, kNoneOnly},
               {ParamId::ResonanceFrequencyModulationBox, kNoneOnly},
               {ParamId::SampleFrequencyModulationBox, kNoneOnly},
               {ParamId::VolumeModulationBox, kNoneOnly},
               {ParamId::SampleLengthComboBox, 2},
               {ParamId::PatternLengthComboBox, 0},
               {ParamId::NumberOfPatternsComboBox, 0}});
  }

  // Sets controls the way a bulk update does, so no handler renders in between.
  void Configure(Settings settings) {
    RenderSuppressor quiet(core.Store);
    for (const auto& [id, value] : settings) core.Store.Set(id, value);
  }

  static void Fill(SampleBuffer& buffer, const std::vector<int16_t>& samples) {
    buffer.Count = static_cast<int32_t>(samples.size());
    std::copy(samples.begin(), samples.end(), buffer.Samples);
  }

  std::vector<int16_t> Sound() {
    return {core.Sound().Samples, core.Sound().Samples + core.Sound().Count};
  }
  std::vector<int16_t> Played() { return {core.PlayBuffer(), core.PlayBuffer() + core.PlayLength}; }

  FakeWaveOut waveOut;
  FakeWindow window;
  MurmitronCore core{CoreDevices{&waveOut, nullptr, nullptr, &window}};
};

TEST_F(RenderTest, SuppressedRenderChangesNothingAtAll) {
  core.RegenerateButtonClick();
  Configure({{ParamId::PeakCheckButton, 1}, {ParamId::SilenceLengthScrollBar, 20}});
  core.Sound().Samples[0] = 123;
  int32_t changes = 0;
  core.Store.AddObserver([&](ParamId) { ++changes; });
  const int32_t draws = window.Draws;
  core.ForceRender = true;

  RenderSuppressor quiet(core.Store);
  core.GenerateSoundBuf();
  core.RegenerateButtonClick();

  EXPECT_EQ(changes, 0);
  EXPECT_EQ(window.Draws, draws);
  EXPECT_EQ(core.Sound().Count, 10240);
  EXPECT_EQ(core.Sound().Samples[0], 123);
  EXPECT_EQ(core.PlayLength, 10240);
  EXPECT_TRUE(core.ForceRender);
  EXPECT_TRUE(core.OscillatorRerender);
}

TEST_F(RenderTest, WithoutAutoRenderOnlyTheViewIsRedrawnUntilARenderIsForced) {
  core.RegenerateButtonClick();
  Configure({{ParamId::AutoRegenerateCheckBox, 0},
             {ParamId::PeakCheckButton, 1},
             {ParamId::SilenceLengthScrollBar, 20}});
  core.PlayBuffer()[0] = 77;
  const int32_t draws = window.Draws;

  core.GenerateSoundBuf();
  core.AutoRegenerateCheckBoxClick();
  EXPECT_EQ(window.Draws, draws + 2);
  EXPECT_EQ(core.PlayLength, 10240);
  EXPECT_EQ(core.PlayBuffer()[0], 77);
  EXPECT_EQ(core.Store.Get(ParamId::PeakCheckButton), 1);
  EXPECT_EQ(core.Store.Get(ParamId::RenderProgressBar), 6);

  // The forced render is a whole one, of a silent sound, and uses the flag up.
  core.ForceRender = true;
  core.GenerateSoundBuf();
  EXPECT_FALSE(core.ForceRender);
  EXPECT_EQ(core.PlayLength, 20480);
  EXPECT_EQ(Played(), std::vector<int16_t>(20480, 0));
  EXPECT_EQ(core.Store.Get(ParamId::PeakCheckButton), 0);

  // "Render" works with Auto Render off as well, and so does switching Auto Render back on.
  Configure({{ParamId::SilenceLengthScrollBar, 30}});
  core.RegenerateButtonClick();
  EXPECT_EQ(core.PlayLength, 30720);
  EXPECT_FALSE(core.ForceRender);
  EXPECT_FALSE(core.OscillatorRerender);
  Configure({{ParamId::SilenceLengthScrollBar, 40}, {ParamId::AutoRegenerateCheckBox, 1}});
  core.AutoRegenerateCheckBoxClick();
  EXPECT_EQ(core.PlayLength, 40960);
}

TEST_F(RenderTest, LampsAndProgressFollowTheStages) {
  std::vector<std::pair<ParamId, int32_t>> seen;
  core.Store.AddObserver([&](ParamId id) {
    if (id == ParamId::RenderingRadioButton || id == ParamId::RenderProgressBar) {
      seen.emplace_back(id, core.Store.Get(id));
    }
  });
  core.GenerateSoundBuf();

  const ParamId lamp = ParamId::RenderingRadioButton;
  const ParamId bar = ParamId::RenderProgressBar;
  const std::vector<std::pair<ParamId, int32_t>> expected = {
      {lamp, 1}, {bar, 0}, {bar, 1}, {bar, 2}, {bar, 3}, {bar, 4}, {bar, 5}, {bar, 6}, {lamp, 0}};
  EXPECT_EQ(seen, expected);
}

TEST_F(RenderTest, SoundLengthFollowsTheLengthChoiceAndTheAppendedSilence) {
  struct Case {
    int32_t choice, silenceBar, feedBack, additional, slotCount;
    int32_t sound, modulation;
  };
  const Case cases[] = {
      {2, 10, 0, 0, 0, 10240, 10240},      {2, 10, 1, 128, 0, 10240 + 44100, 10240},
      {2, 256, 1, 128, 0, 262144, 262144}, {2, 250, 1, 256, 0, 262144, 256000},
      {0, 10, 0, 0, 3000, 3000, 3000},     {1, 10, 1, 1, 3000, 344, 0},  // slot 2 is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    core.Slot1().Count = c.slotCount;
    Configure({{ParamId::SampleLengthComboBox, c.choice},
               {ParamId::SilenceLengthScrollBar, c.silenceBar},
               {ParamId::FeedBackActiveCheckBox, c.feedBack},
               {ParamId::AdditionalSilenceScrollBar, c.additional}});
    core.GenerateSoundBuf();
    EXPECT_EQ(core.Sound().Count, c.sound);
    EXPECT_EQ(core.ModulationBuffer().Count, c.modulation);
    EXPECT_EQ(core.PreRender().Count, c.modulation);
    EXPECT_EQ(core.PlayLength, c.sound);
  }
}

TEST_F(RenderTest, WithoutALengthChoiceTheSoundKeepsItsLengthWithItsSilence) {
  Configure({{ParamId::FeedBackActiveCheckBox, 1}, {ParamId::AdditionalSilenceScrollBar, 128}});
  core.GenerateSoundBuf();
  Configure({{ParamId::FeedBackActiveCheckBox, 0},
             {ParamId::SampleLengthComboBox, 3},
             {ParamId::SilenceLengthScrollBar, 99}});
  ASSERT_EQ(core.Store.Get(ParamId::SampleLengthComboBox), -1);
  core.GenerateSoundBuf();
  EXPECT_EQ(core.Sound().Count, 10240 + 44100);
  EXPECT_EQ(core.ModulationBuffer().Count, 10240 + 44100);
}

// A 441 Hz sine whose volume follows envelope 1, as oscillator #2 (not the one the editing
// controls show).
TEST_F(RenderTest, FilteredOscillatorsKeepTheirModulationUntilRenderedAgain) {
  for (const bool filtered : {true, false}) {
    SCOPED_TRACE(filtered);
    OscillatorParams& oscillator = core.Bank.Oscillators[1];
    oscillator.Frequency = 441;
    oscillator.Volume = 32768;
    oscillator.Filtered = filtered ? 1 : 0;
    oscillator.VolumeModulation[kSourceEnv1] = 1;
    Configure({{ParamId::Oscillator2CheckBox, 1}, {ParamId::Env1AttackBar, 0}});
    core.RegenerateButtonClick();
    const std::vector<int16_t> before = Sound();
    ASSERT_NE(before, std::vector<int16_t>(before.size(), 0));

    Configure({{ParamId::Env1AttackBar, 128}});
    core.GenerateSoundBuf();
    EXPECT_EQ(Sound() == before, filtered);
    core.RegenerateButtonClick();
    EXPECT_NE(Sound(), before);
  }
}

// Start-up selects None for the volume stage, whose constant is the resonance frequency (0 at
// start), so even a default render scales the sound by 32512 / 32768.
TEST_F(RenderTest, DefaultVolumeStageScalesByTheResonanceConstant) {
  struct Case {
    int32_t volumeSources, resonanceFrequency;
    int16_t expected;
    bool overdriven;
  };
  const Case cases[] = {
      {kNoneOnly, 0, 32511, true},      // 32767 * 32512 / 32768
      {kNoneOnly, 2047, 32766, true},   // gain 32512 + 32752 * 256 / 32768
      {kNothing, 0, 32767, true},       // no volume stage at all
      {kNoneOnly, 2048, 32255, false},  // 32768 is stored as -32768: gain 32256
      {kNoneOnly | 2, 0, 32510, true},  // None, then Env1 at its peak 32767 (gain 32767)
  };
  Fill(core.Slot1(), std::vector<int16_t>(100, 32767));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Configure({{ParamId::Sample1CheckBox, 1},
               {ParamId::SamplesVolumeBar, kSampleGain255},
               {ParamId::Env1FadeOutBar, 256},
               {ParamId::Env1SustainBar, 256},
               {ParamId::VolumeModulationBox, c.volumeSources},
               {ParamId::ResonanceFrequencyBar, c.resonanceFrequency}});
    core.GenerateSoundBuf();
    EXPECT_EQ(core.PlayBuffer()[0], c.expected);
    EXPECT_EQ(core.Store.Checked(ParamId::PeakCheckButton), c.overdriven);
  }
}

// With "Sample #1" mixed at gain 255 and one sample per step, the sound before the filters is
// slot 1 moved one sample ahead.
TEST_F(RenderTest, EachSelectedCutOffSourceFiltersOnceMoreInListOrder) {
  std::vector<int16_t> square(2000);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 == 0 ? 20000 : -20000;
  Fill(core.Slot1(), square);
  Configure({{ParamId::SampleLengthComboBox, 0},
             {ParamId::Sample1CheckBox, 1},
             {ParamId::SamplesVolumeBar, kSampleGain255},
             {ParamId::VolumeModulationBox, kNothing},
             {ParamId::CutOffActiveBox, 1},
             {ParamId::CutOffBar, 100},
             {ParamId::CutOffModulationBox, kNoneOnly | (1 << kSourceLfo1)},
             {ParamId::LFO1FrequencyBar, 1600},
             {ParamId::LFO1AmplitudeBar, 4096}});
  core.GenerateSoundBuf();

  std::vector<int16_t> expected(square.begin() + 1, square.end());
  expected.push_back(square[0]);
  SampleBuffer reference{static_cast<int32_t>(expected.size()), expected.data()};
  ApplyCutOff(reference, 100, ModulationInput{});
  const std::vector<int16_t> constantOnly = expected;
  ApplyCutOff(reference, 0, ModulationInput{Lfo1Value, &core.Modulators, &core.Random});
  EXPECT_EQ(Sound(), expected);
  EXPECT_NE(Sound(), constantOnly);
}

TEST_F(RenderTest, AnEmptySoundStillDrawsTheReverbsRandomNumbers) {
  Configure({{ParamId::SampleLengthComboBox, 0},
             {ParamId::ReverbActiveCheckBox, 1},
             {ParamId::NoiseVolumeBar, 100}});
  RandomGenerator expected = core.Random;
  // 200 ms: 8820 samples, 442 reflections of two draws each. The noise has no sample to go to.
  for (int32_t draw = 0; draw < 2 * 442; ++draw) RandomInt(expected, 2);
  core.RegenerateButtonClick();
  EXPECT_EQ(core.Random.RandomSeed, expected.RandomSeed);
  EXPECT_EQ(core.PlayLength, 0);
  EXPECT_FALSE(core.Store.Checked(ParamId::PeakCheckButton));
}

TEST_F(RenderTest, PlaybackRestartsOnlyWhenTheLengthChanges) {
  core.GenerateSoundBuf();
  core.PlayClick();
  ASSERT_TRUE(core.Playing());
  const size_t opens = waveOut.Opens.size();
  const int32_t stops = waveOut.Stops;

  core.GenerateSoundBuf();  // same length: refreshed in place, under the device's lock
  EXPECT_EQ(waveOut.Opens.size(), opens);
  EXPECT_EQ(waveOut.Stops, stops);
  EXPECT_EQ(waveOut.Locks, 1);
  EXPECT_EQ(waveOut.Unlocks, 1);

  Fill(core.Slot1(), std::vector<int16_t>(5000, 1));
  Configure({{ParamId::SampleLengthComboBox, 0}});
  core.GenerateSoundBuf();  // new length: stopped, copied, started again from the start
  EXPECT_EQ(waveOut.Stops, stops + 1);
  ASSERT_EQ(waveOut.Opens.size(), opens + 1);
  EXPECT_EQ(waveOut.Submits.back().Data, core.PlayBuffer());
  EXPECT_EQ(waveOut.Submits.back().Bytes, 2 * 5000 - 4);
  EXPECT_TRUE(core.Playing());

  core.StopClick();
  Configure({{ParamId::SampleLengthComboBox, 2}});
  core.GenerateSoundBuf();  // new length, nothing playing: nothing starts
  EXPECT_EQ(waveOut.Opens.size(), opens + 1);
  EXPECT_FALSE(core.Playing());
  EXPECT_EQ(waveOut.Locks, 1);
}

class MixSamplesTest : public RenderTest {
 protected:
  std::vector<int16_t> Mix(int32_t n) {
    core.Sound().Count = n;
    core.MixSamples();
    return Sound();
  }
};

TEST_F(MixSamplesTest, GainsFollowVolumeFaderAndSwitches) {
  struct Case {
    int32_t volume, fader, switch1, switch2, gain1, gain2;
  };
  const Case cases[] = {
      {256, 0, 1, 1, 256, 0}, {128, 128, 1, 1, 64, 64}, {256, 64, 1, 1, 192, 64},
      {256, 64, 0, 1, 0, 64}, {256, 256, 1, 1, 0, 256}, {100, 50, 1, 0, 80, 0},
  };
  for (const Case& c : cases) {
    Configure({{ParamId::SamplesVolumeBar, c.volume},
               {ParamId::CrossFaderBar, c.fader},
               {ParamId::Sample1CheckBox, c.switch1},
               {ParamId::Sample2CheckBox, c.switch2}});
    Mix(0);
    EXPECT_EQ(core.SampleGain1, c.gain1);
    EXPECT_EQ(core.SampleGain2, c.gain2);
  }
}

TEST_F(MixSamplesTest, PositionMovesBeforeEachReadAndWrapsByTruncation) {
  struct Case {
    int32_t frequencyBar, sources;
    std::vector<int16_t> expected;
  };
  const Case cases[] = {
      {256, kNoneOnly, {20, 30, 40, 10, 20, 30}},
      {-256, kNoneOnly, {40, 30, 20, 10, 40, 30}},
      {128, kNoneOnly, {10, 20, 20, 30, 30, 40}},
      // Half a sample back still truncates to sample 0; a whole one wraps to the end.
      {-128, kNoneOnly, {10, 40, 30, 30, 20, 20}},
      {512, kNoneOnly, {30, 10, 30, 10, 30, 10}},
      // Envelope 1 held at 8192 adds one sample per step, unscaled.
      {256, kNoneOnly | 2, {30, 10, 30, 10, 30, 10}},
      {-512, 2, {20, 30, 40, 10, 20, 30}},
  };
  Fill(core.Slot1(), {10, 20, 30, 40});
  core.Modulators.Envelopes[1] = EnvelopeParams{0, 0, 0, 0, 8192, 256, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequencyBar);
    Configure({{ParamId::SamplesVolumeBar, kSampleGain255},
               {ParamId::Sample1CheckBox, 1},
               {ParamId::SampleFrequencyScrollBar, c.frequencyBar},
               {ParamId::SampleFrequencyModulationBox, c.sources}});
    EXPECT_EQ(Mix(6), c.expected);
  }
}

TEST_F(MixSamplesTest, SumIsDividedBy255AndLimitedToSixteenBits) {
  Configure({{ParamId::SamplesVolumeBar, 256}, {ParamId::Sample1CheckBox, 1}});
  Fill(core.Slot1(), {32767});
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{32767, 32767}));
  Fill(core.Slot1(), {-32767});
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{-32768, -32768}));

  // Slots of different lengths wrap on their own: (s1 + s2) * 128 / 255.
  Configure({{ParamId::CrossFaderBar, 128}, {ParamId::Sample2CheckBox, 1}});
  Fill(core.Slot1(), {100, 200, 300});
  Fill(core.Slot2(), {1000, 2000});
  EXPECT_EQ(Mix(3), (std::vector<int16_t>{1104, 652, 1054}));
}

TEST_F(MixSamplesTest, SlotsAsLongAsTheBufferWrapWithoutOverflow) {
  Configure({{ParamId::SamplesVolumeBar, kSampleGain255}, {ParamId::Sample1CheckBox, 1}});
  SampleBuffer& slot = core.Slot1();
  slot.Count = kBufferCapacity;
  std::fill_n(slot.Samples, kBufferCapacity, int16_t{0});
  slot.Samples[0] = 555;
  slot.Samples[kBufferCapacity - 1] = 1234;

  Configure({{ParamId::SampleFrequencyScrollBar, -256}});
  EXPECT_EQ(Mix(kBufferCapacity)[0], 1234);
  Configure({{ParamId::SampleFrequencyScrollBar, 256}});
  EXPECT_EQ(Mix(kBufferCapacity)[kBufferCapacity - 1], 555);
}

TEST_F(RenderTest, OverdrivenLightsFrom32500EitherSign) {
  struct Case {
    std::vector<int16_t> samples;
    bool lit;
  };
  const Case cases[] = {
      {{0, 32500, 0}, true},
      {{0, -32500, 0}, true},
      {{32499, -32499, 0}, false},
      {{-32768, 0, 0}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    core.PlayLength = static_cast<int32_t>(c.samples.size());
    std::copy(c.samples.begin(), c.samples.end(), core.PlayBuffer());
    core.PlayBuffer()[core.PlayLength] = 32767;  // beyond the play length: not looked at
    core.CheckIfOverdriven();
    EXPECT_EQ(core.Store.Checked(ParamId::PeakCheckButton), c.lit);
  }
}

TEST_F(RenderTest, ModulationBufferHoldsTheSourceUpToTheExtraSample) {
  core.Sound().Count = 100;
  core.ModulationBuffer().Samples[101] = 7;
  Configure({{ParamId::ResonanceFrequencyBar, 2048}});
  core.FillModulationBuffer(kSourceNone);
  EXPECT_EQ(core.ModulationBuffer().Samples[0], -32768);  // 32768 in 16 bits
  EXPECT_EQ(core.ModulationBuffer().Samples[100], -32768);
  EXPECT_EQ(core.ModulationBuffer().Samples[101], 7);

  // Envelope 1 at its default falls from 32767 at index 0 to 0 at index 71.
  core.InitEnvelopers();
  core.FillModulationBuffer(kSourceEnv1);
  EXPECT_EQ(core.ModulationBuffer().Samples[0], 32767);
  EXPECT_EQ(core.ModulationBuffer().Samples[100], 0);

  // A sound filling the whole buffer leaves the extra sample out.
  core.Sound().Count = kBufferCapacity;
  core.FillModulationBuffer(kSourceNone);
  EXPECT_EQ(core.ModulationBuffer().Samples[kBufferCapacity - 1], -32768);
  core.Sound().Count = 0;
  core.ModulationBuffer().Samples[0] = 5;
  core.FillModulationBuffer(kSourceNone);
  EXPECT_EQ(core.ModulationBuffer().Samples[0], 5);
}

}  // namespace
}  // namespace murmitron
