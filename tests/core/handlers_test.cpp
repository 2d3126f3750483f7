/*
 * Checks, control by control, what a user change does to a started program that is playing its
 * sound. The checks cover how many renders begin, and whether the oscillator re-render flag is
 * already raised when a render begins. They also check whether the selected oscillator's record
 * has already been refreshed, how many times the playback device reopens, and whether a watched
 * label changes before or after the render. Rig hooks the status listener so that each render
 * start records the watched label, the flag and a copy of the selected record. The step table
 * drives one fresh Rig per row. Further tests cover held-back renders, auto-render off, the focus
 * refresh, the length choice and view controls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "fakes.h"

namespace murmitron::test {
namespace {

using P = ParamId;
using L = LabelId;

// Sources the selected oscillator's record does not hold at start.
constexpr int32_t kUnstoredSources = SourceBit(kSourceEnv2) | SourceBit(kSourceNoise);

// What the program looked like when a render began.
struct RenderStart {
  // The watched label's text when the render began; empty when no label is watched.
  std::string Label;
  bool Flag = false;
  // A copy of the selected oscillator's record, compared later with a snapshot taken before the
  // change.
  OscillatorParams Selected;
};

// A started program, playing its sound in a loop, that notes the start of every render.
class Rig {
 public:
  // waveOut and window are declared before core, so they exist when core is constructed with their
  // addresses. Play is called so that restarts show up as device opens.
  Rig() : core({&waveOut, nullptr, nullptr, &window}) {
    core.Start();
    core.Play();
    core.ListenToStatus([this](ParamId id) {
      // The listener fires on status changes; only a change of the rendering lamp while Rendering
      // is true marks the start of a render.
      if (id != P::RenderingRadioButton || !CoreProbe::Status(core).Rendering) return;
      starts.push_back({watched ? core.Label(*watched) : std::string(),
                        CoreProbe::OscillatorsStale(core), SelectedRecord()});
    });
  }
  // Each open of the fake wave device adds one entry, so differences count restarts.
  int32_t Opens() const { return static_cast<int32_t>(waveOut.Opens.size()); }
  const OscillatorParams& SelectedRecord() const {
    return CoreProbe::Bank(core).Oscillators[CoreProbe::Bank(core).Selected];
  }
  // The oscillator re-render flag comes down only with a render: a whole one, as the "Render"
  // command makes, which is then forgotten.
  void LowerTheFlag() {
    core.RenderAll();
    // The whole render's own start is dropped, so starts holds only the renders that the change
    // under test begins.
    starts.clear();
  }
  // An edit the selected oscillator's record does not hold yet. The program sets a modulation
  // list without running its handler, so neither the flag nor the record moves until the
  // editing controls are stored.
  void LeaveAnEditUnstored() {
    // kUnstoredSources differs from what the record holds. A later copy of the editing controls
    // into the record therefore makes it differ from the test's snapshot, which is how the Copy
    // column is observed.
    core.Store().Set(P::SineGeneratorVolumeModulationBox, kUnstoredSources);
  }

  FakeWaveOut waveOut;
  FakeWindow window;
  MurmitronCore core;
  std::optional<LabelId> watched;
  std::vector<RenderStart> starts;
};

// One row per control: the value given to UserSet and what must follow it.
struct StepCase {
  ParamId Control;
  int32_t Value;
  int32_t Renders;
  bool Flag;      // the oscillator re-render flag is set before the render
  bool Copy;      // the oscillator controls are stored before the render
  int32_t Opens;  // device opens: restarts by the handler and by a render of a new length
  // The label watched for this control; nullopt when none is checked.
  std::optional<LabelId> Label;
  // With kAfter, the render begins while the label still shows its old text; with kBefore, it
  // already shows the new one.
  bool LabelAfterRender;
};

constexpr bool kBefore = false;
constexpr bool kAfter = true;

// clang-format off
const StepCase kStepCases[] = {
  // control, value, renders, flag, copy, opens, label, label changes
  {P::SamplesVolumeBar, 64, 1, false, false, 0, L::VolumeLabel, kBefore},
  {P::CrossFaderBar, 128, 1, false, false, 0, L::CrossFaderLabel, kAfter},
  {P::SilenceLengthScrollBar, 11, 1, true, false, 2, L::SilenceLengthLabel, kBefore},
  {P::AdditionalSilenceScrollBar, 1, 1, false, false, 1, L::AdditionalSilenceLabel, kBefore},
  {P::FeedBackActiveCheckBox, 1, 1, false, false, 0, std::nullopt, kBefore},
  {P::PreOverdriveScrollBar, 32, 1, false, false, 0, L::PreOverdriveLabel, kBefore},
  {P::MainVolumeBar, 100, 1, false, false, 0, std::nullopt, kBefore},
  {P::NoiseVolumeBar, 10, 1, true, false, 0, L::NoiseVolumeLabel, kBefore},
  {P::SineGeneratorVolumeBar, 100, 1, true, true, 0, L::SineGeneratorVolumeLabel, kBefore},
  {P::SineGeneratorFrequencyBar, 1000, 1, true, false, 0, L::SineGeneratorFrequencyLabel, kBefore},
  {P::SineGeneratorRelativeFrequencyBar, 1500, 1, true, false, 0,
   L::SineGeneratorRelativeFrequencyLabel, kBefore},
  {P::SineGeneratorShapeBar, 500, 1, true, true, 0, L::ShapeLabel, kBefore},
  {P::SineGeneratorPhaseBar, 10, 1, true, false, 0, L::SineGeneratorPhaseLabel, kBefore},
  {P::OscillatorsVolumeScrollBar, 100, 1, true, false, 0, L::OscillatorsVolumeLabel, kBefore},
  {P::OscillatorsCalmCheckBox, 0, 1, true, false, 0, std::nullopt, kBefore},
  {P::SineGeneratorFrequencyModulationBox, 3, 1, true, true, 0, std::nullopt, kBefore},
  {P::SineGeneratorShapeModulationBox, 2, 1, true, true, 0, std::nullopt, kBefore},
  {P::Oscillator5CheckBox, 1, 1, true, true, 0, std::nullopt, kBefore},
  {P::OscillatorSquareRadioButton, 1, 1, true, true, 0, std::nullopt, kBefore},
  {P::OscillatorFilteredCheckBox, 0, 1, true, true, 0, std::nullopt, kBefore},
  {P::Harmonic3Bar, 0, 1, true, true, 0, std::nullopt, kBefore},
  {P::HarmonicsActiveCheckBox, 1, 1, true, true, 0, std::nullopt, kBefore},
  {P::Env1AttackBar, 10, 1, false, false, 0, L::Env1AttackLabel, kBefore},
  {P::Env1AmplitudeBar, 512, 1, false, false, 0, L::Env1AmplitudeLabel, kAfter},
  {P::Env3AmplitudeBar, 512, 1, false, false, 0, L::Env3AmplitudeLabel, kAfter},
  {P::Env1BaseBar, 10, 1, false, false, 0, L::Env1BaseLabel, kAfter},
  {P::Env2BaseBar, 10, 1, false, false, 0, L::Env2BaseLabel, kBefore},
  {P::LFO1AmplitudeBar, 100, 1, false, false, 0, L::LFO1AmplitudeLabel, kAfter},
  {P::LFO2AmplitudeBar, 100, 1, false, false, 0, L::LFO2AmplitudeLabel, kBefore},
  {P::NoiseAmplitudeScrollBar, 100, 1, false, false, 0, L::NoiseAmplitudeLabel, kAfter},
  {P::NoiseFrequencyScrollBar, 100, 1, false, false, 0, L::NoiseFrequencyLabel, kBefore},
  {P::LFO1RandomRadioButton, 1, 1, false, false, 0, std::nullopt, kBefore},
  {P::LFO2RandomRadioButton, 1, 1, false, false, 0, std::nullopt, kBefore},
  {P::ResonanceFrequencyBar, 100, 1, false, false, 0, L::ResonanceFrequencyLabel, kBefore},
  {P::CutOffModulationBox, 3, 1, false, false, 0, std::nullopt, kBefore},
  {P::SequencerDecayScrollBar, 10, 1, false, false, 0, L::SequencerDecayAngleLabel, kBefore},
  {P::Sample1CheckBox, 1, 1, false, false, 0, std::nullopt, kBefore},
  {P::SampleFrequencyModulationBox, 3, 1, false, false, 0, std::nullopt, kBefore},
  // The same length again: only the handler's own restart.
  {P::SampleLengthComboBox, 2, 1, true, false, 1, std::nullopt, kBefore},
  {P::Note3ComboBox, 5, 1, false, false, 0, std::nullopt, kBefore},
  {P::Note3PortamentoCheckBox, 1, 1, false, false, 0, std::nullopt, kBefore},
  {P::Note16SustainCheckBox, 1, 1, false, false, 0, std::nullopt, kBefore},
  {P::PatternLengthComboBox, 3, 1, false, false, 0, std::nullopt, kBefore},
  {P::NumberOfPatternsComboBox, 1, 1, false, false, 0, std::nullopt, kBefore},
  // Switches and lamps that change no sound.
  {P::Oscillator2RadioButton, 1, 0, false, false, 0, std::nullopt, kBefore},
  {P::Pattern2RadioButton, 1, 0, false, false, 0, std::nullopt, kBefore},
  {P::SineGeneratorMidiThruCheckBox, 0, 0, false, false, 0, std::nullopt, kBefore},
  {P::SaveTypeWAVRadioButton, 1, 0, false, false, 0, std::nullopt, kBefore},
  {P::PeakCheckButton, 1, 0, false, false, 0, std::nullopt, kBefore},
};
// clang-format on

TEST(HandlersTest, EachControlRunsItsStepsInOrder) {
  // Each row gets a fresh Rig, so no row inherits state from the one before it.
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(Info(c.Control).Name);
    Rig rig;
    ASSERT_TRUE(rig.core.Playback().Playing());
    rig.watched = c.Label;
    rig.LowerTheFlag();
    rig.LeaveAnEditUnstored();
    const OscillatorParams stored = rig.SelectedRecord();
    const std::string oldLabel = c.Label ? rig.core.Label(*c.Label) : std::string();
    const int32_t opens = rig.Opens();

    // UserSet runs the control's handler, as a user change does.
    rig.core.Store().UserSet(c.Control, c.Value);

    // ASSERT, because starts[0] is read below; rows with no render check only the device opens.
    ASSERT_EQ(static_cast<int32_t>(rig.starts.size()), c.Renders);
    EXPECT_EQ(rig.Opens() - opens, c.Opens);
    if (c.Renders == 0) continue;
    EXPECT_EQ(rig.starts[0].Flag, c.Flag);
    // The record differs from the snapshot only if the handler copied the editing controls,
    // unstored edit included, before the render began.
    EXPECT_EQ(rig.starts[0].Selected != stored, c.Copy);
    if (c.Label) {
      const std::string newLabel = rig.core.Label(*c.Label);
      EXPECT_NE(newLabel, oldLabel);
      EXPECT_EQ(rig.starts[0].Label, c.LabelAfterRender ? oldLabel : newLabel);
    }
  }
}

TEST(HandlersTest, FeedBackSwitchRestartsOnlyWithAdditionalSilence) {
  Rig rig;
  int32_t opens = rig.Opens();
  rig.core.Store().UserSet(P::FeedBackActiveCheckBox, 1);
  EXPECT_EQ(rig.Opens() - opens, 0);
  rig.core.Store().UserSet(P::FeedBackActiveCheckBox, 0);

  // Extra silence is set while feedback is off; the table shows this change alone reopens the
  // device once.
  rig.core.Store().UserSet(P::AdditionalSilenceScrollBar, 1);
  opens = rig.Opens();
  rig.core.Store().UserSet(P::FeedBackActiveCheckBox, 1);
  // The render restarts for the longer sound, then the handler once more.
  EXPECT_EQ(rig.Opens() - opens, 2);
  EXPECT_TRUE(rig.core.Playback().Playing());
}

// A preset load moves bars with the counter raised: labels follow, nothing renders, and the
// caller renders once afterwards. Restarts are not held back.
TEST(HandlersTest, HeldBackRendersStillUpdateLabelsAndFlags) {
  Rig rig;
  rig.LowerTheFlag();
  const int32_t opens = rig.Opens();
  const int32_t draws = rig.window.Draws;
  {
    // The suppressor holds renders back for its scope. Leaving the scope starts no render either,
    // as the check after the block shows.
    RenderSuppressor quiet(rig.core.Store());
    rig.core.Store().Set(P::SilenceLengthScrollBar, 20);
    rig.core.Store().Set(P::Env1AmplitudeBar, 512);
    rig.core.Store().Set(P::SineGeneratorShapeBar, 2048);
  }
  EXPECT_TRUE(rig.starts.empty());
  EXPECT_EQ(rig.window.Draws, draws);
  EXPECT_EQ(rig.core.Label(L::SilenceLengthLabel), "Length: 0.454s, 20K    ");
  EXPECT_EQ(rig.core.Label(L::Env1AmplitudeLabel), "Amplitude: 50.0  ");
  EXPECT_TRUE(CoreProbe::OscillatorsStale(rig.core));
  // The shape reaches the oscillator record at once, as 1024 for the bar's 2048, and the flag is
  // raised with no render.
  EXPECT_EQ(CoreProbe::Bank(rig.core).Oscillators[0].Shape, 1024);
  // The one reopen is the silence length's restart, which the suppressor does not hold back.
  EXPECT_EQ(rig.Opens() - opens, 1);
}

TEST(HandlersTest, WithAutoRenderOffHandlersRedrawAndKeepTheFlag) {
  Rig rig;
  // Switching auto-render off starts no render by itself.
  rig.core.Store().UserSet(P::AutoRegenerateCheckBox, 0);
  EXPECT_TRUE(rig.starts.empty());
  rig.LowerTheFlag();
  const int32_t draws = rig.window.Draws;
  rig.core.Store().UserSet(P::NoiseVolumeBar, 64);
  EXPECT_TRUE(rig.starts.empty());
  // With auto-render off, the handler redraws once in place of a render and leaves the flag
  // raised.
  EXPECT_EQ(rig.window.Draws, draws + 1);
  EXPECT_EQ(rig.core.Label(L::NoiseVolumeLabel), "Volume: 25.0    ");
  EXPECT_TRUE(CoreProbe::OscillatorsStale(rig.core));

  // Turning auto-render back on renders once, and that render lowers the flag.
  rig.core.Store().UserSet(P::AutoRegenerateCheckBox, 1);
  EXPECT_EQ(rig.starts.size(), 1u);
  EXPECT_FALSE(CoreProbe::OscillatorsStale(rig.core));
}

TEST(HandlersTest, FocusOnTheFrequencyBarRendersAgain) {
  Rig rig;
  rig.LowerTheFlag();
  const std::string label = rig.core.Label(L::SineGeneratorFrequencyLabel);
  // The refresh renders once with the flag raised, while the frequency label keeps its text.
  rig.core.RefreshOscillatorFrequency();
  ASSERT_EQ(rig.starts.size(), 1u);
  EXPECT_TRUE(rig.starts[0].Flag);
  EXPECT_EQ(rig.core.Label(L::SineGeneratorFrequencyLabel), label);
}

TEST(HandlersTest, LengthChoiceEnablesTheSilenceLengthBarOnlyForCustom) {
  Rig rig;
  // The length choice starts at 2, Custom, with the silence-length bar enabled; choices 0 and 1
  // disable it.
  EXPECT_TRUE(CoreProbe::CustomLengthEnabled(rig.core));
  rig.core.Store().UserSet(P::SampleLengthComboBox, 0);
  EXPECT_FALSE(CoreProbe::CustomLengthEnabled(rig.core));
  // An empty slot 1 gives an empty sound, which does not play.
  EXPECT_EQ(rig.core.Playback().PlayLength(), 0);
  EXPECT_FALSE(rig.core.Playback().Playing());
  rig.core.Store().UserSet(P::SampleLengthComboBox, 1);
  EXPECT_FALSE(CoreProbe::CustomLengthEnabled(rig.core));
  rig.core.Store().UserSet(P::SampleLengthComboBox, 2);
  EXPECT_TRUE(CoreProbe::CustomLengthEnabled(rig.core));
  // Back on Custom, the sound plays again, at 10240 samples.
  EXPECT_EQ(rig.core.Playback().PlayLength(), 10240);
}

TEST(HandlersTest, ViewAndPlaybackControlsReachTheirOwnHandlers) {
  Rig rig;
  int32_t draws = rig.window.Draws;
  rig.core.Store().UserSet(P::DrawEnv1RadioButton, 1);
  EXPECT_EQ(rig.window.Draws, draws + 1);
  // The wave view is selected again, and the draw count is re-read, before the view bar is
  // measured.
  rig.core.Store().UserSet(P::DrawWaveRadioButton, 1);
  draws = rig.window.Draws;
  rig.core.Store().UserSet(P::ViewTrackBar, 128);
  EXPECT_EQ(rig.window.Draws, draws + 1);
  EXPECT_TRUE(rig.starts.empty());

  const int32_t opens = rig.Opens();
  // The playback frequency reopens the device once and sets its label, with no render.
  rig.core.Store().UserSet(P::FrequencyBar, 8820);
  EXPECT_EQ(rig.core.Label(L::FrequencyLabel), "Frequency: 44100Hz   ");
  EXPECT_EQ(rig.Opens() - opens, 1);
  EXPECT_TRUE(rig.starts.empty());
}

}  // namespace
}  // namespace murmitron::test
