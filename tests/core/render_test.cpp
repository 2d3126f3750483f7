#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "engine/filters.h"
#include "fakes.h"
#include "slot_files.h"

namespace murmitron {
namespace {

constexpr int32_t kNoneOnly = 1;  // a modulation list with item 0 alone selected
constexpr int32_t kNothing = 0;   // a modulation list with no item selected
constexpr int32_t kSampleGain255 = 255;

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

  void Configure(const ControlValues& values) { SetControls(core, values); }
  void Fill(int32_t slot, const std::vector<int16_t>& samples) {
    test::LoadSlot(core, slot, samples);
  }

  std::vector<int16_t> Sound() {
    return {core.Sound().Samples, core.Sound().Samples + core.Sound().Count};
  }
  std::vector<int16_t> Played() {
    return {core.Playback().PlayBuffer(),
            core.Playback().PlayBuffer() + core.Playback().PlayLength()};
  }

  FakeWaveOut waveOut;
  FakeWindow window;
  MurmitronCore core{CoreDevices{&waveOut, nullptr, nullptr, &window}};
};

// A full sample slot mixed in at gain 255 makes a loud, known sound to tell renders apart.
TEST_F(RenderTest, SuppressedRenderChangesNothingAndKeepsTheRequestForLater) {
  Fill(kSlot1, std::vector<int16_t>(10240, 1000));
  Configure({{ParamId::Sample1CheckBox, 1}, {ParamId::SamplesVolumeBar, kSampleGain255}});
  core.RenderAll();
  const std::vector<int16_t> loud = Sound();
  Configure({{ParamId::Sample1CheckBox, 0},
             {ParamId::AutoRegenerateCheckBox, 0},
             {ParamId::SilenceLengthScrollBar, 20}});
  int32_t changes = 0;
  core.Store().AddObserver([&](ParamId) { ++changes; });
  const int32_t draws = window.Draws;
  {
    RenderSuppressor quiet(core.Store());
    CoreProbe::Render(core);
    core.RenderAll();
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(window.Draws, draws);
  EXPECT_EQ(Sound(), loud);
  EXPECT_EQ(Played(), loud);

  // The "Render" asked for while held back is still due: the next render is a whole one,
  // although "Auto Render" is off.
  CoreProbe::Render(core);
  EXPECT_EQ(Played(), std::vector<int16_t>(20480, 0));
}

TEST_F(RenderTest, WithoutAutoRenderOnlyTheViewIsRedrawnUntilARenderIsForced) {
  Fill(kSlot1, std::vector<int16_t>(10240, 32767));
  Configure({{ParamId::Sample1CheckBox, 1},
             {ParamId::SamplesVolumeBar, kSampleGain255},
             {ParamId::Env1FadeOutBar, 256},
             {ParamId::Env1SustainBar, 256}});
  core.RenderAll();
  const std::vector<int16_t> loud = Played();
  ASSERT_TRUE(CoreProbe::Status(core).Overdriven);
  Configure({{ParamId::AutoRegenerateCheckBox, 0},
             {ParamId::Sample1CheckBox, 0},
             {ParamId::SilenceLengthScrollBar, 20}});
  const int32_t draws = window.Draws;

  CoreProbe::Render(core);
  CoreProbe::Render(core);
  EXPECT_EQ(window.Draws, draws + 2);
  EXPECT_EQ(Played(), loud);
  EXPECT_TRUE(CoreProbe::Status(core).Overdriven);
  EXPECT_EQ(CoreProbe::Status(core).Stage, 6);

  // "Render" is a whole render, of a silent sound here, and only the one.
  core.RenderAll();
  EXPECT_EQ(Played(), std::vector<int16_t>(20480, 0));
  EXPECT_FALSE(CoreProbe::Status(core).Overdriven);
  Configure({{ParamId::SilenceLengthScrollBar, 30}});
  CoreProbe::Render(core);
  EXPECT_EQ(core.Playback().PlayLength(), 20480);

  // Switching "Auto Render" back on renders at once.
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 1);
  EXPECT_EQ(core.Playback().PlayLength(), 30720);
}

TEST_F(RenderTest, LampsAndProgressFollowTheStages) {
  std::vector<std::pair<ParamId, int32_t>> seen;
  core.ListenToStatus([&](ParamId id) { seen.emplace_back(id, core.ControlValue(id)); });
  CoreProbe::Render(core);

  const ParamId lamp = ParamId::RenderingRadioButton;
  const ParamId bar = ParamId::RenderProgressBar;
  const std::vector<std::pair<ParamId, int32_t>> expected = {
      {lamp, 1}, {bar, 0}, {bar, 1}, {bar, 2}, {bar, 3}, {bar, 4}, {bar, 5}, {bar, 6}, {lamp, 0}};
  EXPECT_EQ(seen, expected);
}

TEST_F(RenderTest, SoundLengthFollowsTheLengthChoiceAndTheAppendedSilence) {
  struct Case {
    int32_t choice, silenceBar, feedBack, additional, slotCount;
    int32_t sound;
  };
  const Case cases[] = {
      {2, 10, 0, 0, 0, 10240},     {2, 10, 1, 128, 0, 10240 + 44100},
      {2, 256, 1, 128, 0, 262144}, {2, 250, 1, 256, 0, 262144},
      {0, 10, 0, 0, 3000, 3000},   {1, 10, 1, 1, 3000, 344},  // slot 2 is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    Fill(kSlot1, std::vector<int16_t>(c.slotCount));
    Configure({{ParamId::SampleLengthComboBox, c.choice},
               {ParamId::SilenceLengthScrollBar, c.silenceBar},
               {ParamId::FeedBackActiveCheckBox, c.feedBack},
               {ParamId::AdditionalSilenceScrollBar, c.additional}});
    CoreProbe::Render(core);
    EXPECT_EQ(core.Sound().Count, c.sound);
    EXPECT_EQ(core.Playback().PlayLength(), c.sound);
  }
}

TEST_F(RenderTest, WithoutALengthChoiceTheSoundKeepsItsLengthWithItsSilence) {
  Configure({{ParamId::FeedBackActiveCheckBox, 1}, {ParamId::AdditionalSilenceScrollBar, 128}});
  CoreProbe::Render(core);
  Configure({{ParamId::FeedBackActiveCheckBox, 0},
             {ParamId::SampleLengthComboBox, 3},
             {ParamId::SilenceLengthScrollBar, 99}});
  ASSERT_EQ(core.Store().Get(ParamId::SampleLengthComboBox), -1);
  CoreProbe::Render(core);
  EXPECT_EQ(core.Sound().Count, 10240 + 44100);
}

// A 441 Hz sine whose volume follows envelope 1, as oscillator #2 (not the one the editing
// controls show).
TEST_F(RenderTest, FilteredOscillatorsKeepTheirModulationUntilRenderedAgain) {
  for (const bool filtered : {true, false}) {
    SCOPED_TRACE(filtered);
    SetOscillator(core, 1,
                  {{ParamId::Oscillator2CheckBox, 1},
                   {ParamId::SineGeneratorFrequencyBar, 441},
                   {ParamId::SineGeneratorVolumeBar, 256},
                   {ParamId::OscillatorFilteredCheckBox, filtered ? 1 : 0},
                   {ParamId::SineGeneratorVolumeModulationBox, SourceBit(kSourceEnv1)}});
    Configure({{ParamId::Env1AttackBar, 0}});
    core.RenderAll();
    const std::vector<int16_t> before = Sound();
    ASSERT_NE(before, std::vector<int16_t>(before.size(), 0));

    Configure({{ParamId::Env1AttackBar, 128}});
    CoreProbe::Render(core);
    EXPECT_EQ(Sound() == before, filtered);
    core.RenderAll();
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
  Fill(kSlot1, std::vector<int16_t>(100, 32767));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Configure({{ParamId::Sample1CheckBox, 1},
               {ParamId::SamplesVolumeBar, kSampleGain255},
               {ParamId::Env1FadeOutBar, 256},
               {ParamId::Env1SustainBar, 256},
               {ParamId::VolumeModulationBox, c.volumeSources},
               {ParamId::ResonanceFrequencyBar, c.resonanceFrequency}});
    CoreProbe::Render(core);
    EXPECT_EQ(core.Playback().PlayBuffer()[0], c.expected);
    EXPECT_EQ(CoreProbe::Status(core).Overdriven, c.overdriven);
  }
}

// With "Sample #1" mixed at gain 255 and one sample per step, the sound before the filters is
// slot 1 moved one sample ahead.
TEST_F(RenderTest, EachSelectedCutOffSourceFiltersOnceMoreInListOrder) {
  std::vector<int16_t> square(2000);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 == 0 ? 20000 : -20000;
  Fill(kSlot1, square);
  Configure({{ParamId::SampleLengthComboBox, 0},
             {ParamId::Sample1CheckBox, 1},
             {ParamId::SamplesVolumeBar, kSampleGain255},
             {ParamId::VolumeModulationBox, kNothing},
             {ParamId::CutOffActiveBox, 1},
             {ParamId::CutOffBar, 100},
             {ParamId::CutOffModulationBox, kNoneOnly | (1 << kSourceLfo1)},
             {ParamId::LFO1FrequencyBar, 1600},
             {ParamId::LFO1AmplitudeBar, 4096}});
  CoreProbe::Render(core);

  std::vector<int16_t> expected(square.begin() + 1, square.end());
  expected.push_back(square[0]);
  SampleBuffer reference{static_cast<int32_t>(expected.size()), expected.data()};
  ApplyCutOff(reference, 100, ModulationInput{});
  const std::vector<int16_t> constantOnly = expected;
  RandomGenerator random = CoreProbe::Random(core);
  ApplyCutOff(reference, 0, ModulationInput{Lfo1Value, &CoreProbe::Modulators(core), &random});
  EXPECT_EQ(Sound(), expected);
  EXPECT_NE(Sound(), constantOnly);
}

TEST_F(RenderTest, AnEmptySoundStillDrawsTheReverbsRandomNumbers) {
  Configure({{ParamId::SampleLengthComboBox, 0},
             {ParamId::ReverbActiveCheckBox, 1},
             {ParamId::NoiseVolumeBar, 100}});
  RandomGenerator expected = CoreProbe::Random(core);
  // 200 ms: 8820 samples, 442 reflections of two draws each. The noise has no sample to go to.
  for (int32_t draw = 0; draw < 2 * 442; ++draw) RandomInt(expected, 2);
  core.RenderAll();
  EXPECT_EQ(CoreProbe::Random(core).RandomSeed, expected.RandomSeed);
  EXPECT_EQ(core.Playback().PlayLength(), 0);
  EXPECT_FALSE(CoreProbe::Status(core).Overdriven);
}

TEST_F(RenderTest, PlaybackRestartsOnlyWhenTheLengthChanges) {
  CoreProbe::Render(core);
  core.Play();
  ASSERT_TRUE(core.Playback().Playing());
  const size_t opens = waveOut.Opens.size();
  const int32_t stops = waveOut.Stops;

  CoreProbe::Render(core);  // same length: refreshed in place, under the device's lock
  EXPECT_EQ(waveOut.Opens.size(), opens);
  EXPECT_EQ(waveOut.Stops, stops);
  EXPECT_EQ(waveOut.Locks, 1);
  EXPECT_EQ(waveOut.Unlocks, 1);

  Fill(kSlot1, std::vector<int16_t>(5000, 1));
  Configure({{ParamId::SampleLengthComboBox, 0}});
  CoreProbe::Render(core);  // new length: stopped, copied, started again from the start
  EXPECT_EQ(waveOut.Stops, stops + 1);
  ASSERT_EQ(waveOut.Opens.size(), opens + 1);
  EXPECT_EQ(waveOut.Submits.back().Data, core.Playback().PlayBuffer());
  EXPECT_EQ(waveOut.Submits.back().Bytes, 2 * 5000 - 4);
  EXPECT_TRUE(core.Playback().Playing());

  core.Stop();
  Configure({{ParamId::SampleLengthComboBox, 2}});
  CoreProbe::Render(core);  // new length, nothing playing: nothing starts
  EXPECT_EQ(waveOut.Opens.size(), opens + 1);
  EXPECT_FALSE(core.Playback().Playing());
  EXPECT_EQ(waveOut.Locks, 1);
}

// The modulation buffer holds a source's values up to the sample after the sound, except where
// the sound fills the whole buffer: a slot of full capacity as the sound, under the None
// volume stage, whose constant is the resonance frequency.
TEST_F(RenderTest, ASoundFillingTheWholeBufferKeepsItsModulationInside) {
  Fill(kSlot1, std::vector<int16_t>(kBufferCapacity, 32767));
  Configure({{ParamId::SampleLengthComboBox, 0},
             {ParamId::Sample1CheckBox, 1},
             {ParamId::SamplesVolumeBar, kSampleGain255},
             {ParamId::ResonanceFrequencyBar, 2048}});
  CoreProbe::Render(core);
  ASSERT_EQ(core.Sound().Count, kBufferCapacity);
  EXPECT_EQ(Sound(), std::vector<int16_t>(kBufferCapacity, 32255));
}

}  // namespace
}  // namespace murmitron
