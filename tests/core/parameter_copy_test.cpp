/*
 * Checks CopyParameters, which carries control positions into the engine's records: the envelopes,
 * LFOs, noise and sequencer records, the custom wave sampled from the waveform curve, the
 * sequencer steps of both patterns, and the selected oscillator. Controls are set under a
 * short-lived RenderSuppressor so their handlers render nothing; then one copy runs and the
 * records are read back through CoreProbe.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/murmitron_core.h"
#include "core_probe.h"

namespace murmitron {
namespace {

class ParameterCopyTest : public ::testing::Test {
 protected:
  // Sets a control the way a bulk update does, so its handler renders nothing.
  void Set(ParamId id, int32_t value) {
    // The suppressor lives only until Set returns, so every change is a quiet bulk update and
    // later calls are not suppressed by it.
    RenderSuppressor quiet(core.Store());
    core.Store().Set(id, value);
  }

  MurmitronCore core;
};

TEST_F(ParameterCopyTest, ControlsReachTheSourcesInEngineUnits) {
  struct Case {
    ParamId control;
    int32_t position;
    // The field reader picks one record field per case. Envelope n and LFO n are kept at index n.
    std::function<int32_t(const ModulatorParams&)> field;
    int32_t expected;
  };
  const Case cases[] = {
      {ParamId::Env1AttackBar, 17, [](auto& m) { return m.Envelopes[1].Attack; }, 17},
      {ParamId::Env1IterationsBar, 5, [](auto& m) { return m.Envelopes[1].Iterations; }, 5},
      {ParamId::Env2AmplitudeBar, 100, [](auto& m) { return m.Envelopes[2].Amplitude; }, 3200},
      {ParamId::Env2SustainBar, 33, [](auto& m) { return m.Envelopes[2].Sustain; }, 33},
      {ParamId::Env3BaseBar, -1024, [](auto& m) { return m.Envelopes[3].Base; }, -32768},
      {ParamId::Env3FadeOutBar, 9, [](auto& m) { return m.Envelopes[3].FadeOut; }, 9},
      {ParamId::Env3ShapeBar, 512, [](auto& m) { return m.Envelopes[3].Shape; }, 512},
      {ParamId::LFO1FrequencyBar, 1600, [](auto& m) { return m.Lfos[1].Frequency; }, 1600},
      {ParamId::LFO1BaseBar, -256, [](auto& m) { return m.Lfos[1].Base; }, -32768},
      {ParamId::LFO2AmplitudeBar, 4096, [](auto& m) { return m.Lfos[2].Amplitude; }, 32768},
      {ParamId::NoiseFrequencyScrollBar, 8820, [](auto& m) { return m.Noise.Frequency; }, 8820},
      {ParamId::NoiseAmplitudeScrollBar, 3, [](auto& m) { return m.Noise.Amplitude; }, 24},
      {ParamId::NoiseBaseScrollBar, 2, [](auto& m) { return m.Noise.Base; }, 256},
      {ParamId::SequencerAmplitudeScrollBar, 256, [](auto& m) { return m.SeqAmplitude; }, 32768},
      {ParamId::SequencerSustainScrollBar, 11, [](auto& m) { return m.SustainAngle; }, 11},
      {ParamId::SequencerDecayScrollBar, 12, [](auto& m) { return m.DecayAngle; }, 12},
      {ParamId::SequencerDecayStartScrollBar, 13, [](auto& m) { return m.DecayStart; }, 13},
      {ParamId::SequencerAttackLengthScrollBar, 2, [](auto& m) { return m.AttackLength; }, 256},
      {ParamId::PatternLengthComboBox, 3, [](auto& m) { return m.PatternLength; }, 4},
      {ParamId::NumberOfPatternsComboBox, 1, [](auto& m) { return m.PatternCount; }, 2},
  };
  // All controls are set first and copied once, so each case also shows that the copy does not
  // disturb the others' fields.
  for (const Case& c : cases) Set(c.control, c.position);
  CoreProbe::CopyParameters(core);
  for (const Case& c : cases) {
    SCOPED_TRACE(Info(c.control).Name);
    EXPECT_EQ(c.field(CoreProbe::Modulators(core)), c.expected);
  }
  // Untouched neighbours keep their own controls' values.
  EXPECT_EQ(CoreProbe::Modulators(core).Envelopes[1].Amplitude, 32768);
  EXPECT_EQ(CoreProbe::Modulators(core).Envelopes[2].Attack, 0);
  EXPECT_EQ(CoreProbe::Modulators(core).Lfos[2].Frequency, 32);
  // Graph is the address of the core's own envelope curve; the copy points to it rather than
  // filling a copy of its own.
  EXPECT_EQ(CoreProbe::Modulators(core).Graph, &CoreProbe::Curve(core, CurveId::kEnvelope));
}

TEST_F(ParameterCopyTest, LfoKindStaysWhileNeitherButtonIsChecked) {
  // As created, neither LFO 2 button is checked; here the random one was, and is no longer.
  Set(ParamId::LFO2RandomRadioButton, 1);
  CoreProbe::CopyParameters(core);
  Set(ParamId::LFO2RandomRadioButton, 0);
  ASSERT_FALSE(core.Store().Checked(ParamId::LFO2SineRadioButton));
  CoreProbe::CopyParameters(core);
  // With neither button checked the kind from the last copy is kept, and LFO 1, never touched,
  // stays sine.
  EXPECT_EQ(CoreProbe::Modulators(core).Lfos[2].Kind, kLfoRandom);
  EXPECT_EQ(CoreProbe::Modulators(core).Lfos[1].Kind, kLfoSine);

  Set(ParamId::LFO2SineRadioButton, 1);
  Set(ParamId::LFO1RandomRadioButton, 1);
  CoreProbe::CopyParameters(core);
  EXPECT_EQ(CoreProbe::Modulators(core).Lfos[2].Kind, kLfoSine);
  EXPECT_EQ(CoreProbe::Modulators(core).Lfos[1].Kind, kLfoRandom);
}

TEST_F(ParameterCopyTest, CustomWaveSamplesTheWaveformCurveInSixteenBits) {
  DrawnCurve& curve = core.EditCurve(CurveId::kWaveForm);
  curve.Clear();
  // The line from (0, 0) to (16384, 32767) is sampled at 1025 points, so index 512 is the midpoint
  // and gets 16383.
  curve.AppendPoint(0, 0);
  curve.AppendPoint(16384, 32767);
  // The repaint request comes before the copy so the points are taken in before they are sampled.
  curve.RequestRepaint();
  CoreProbe::CopyParameters(core);
  EXPECT_EQ(CoreProbe::CustomWave(core)[0], 0);
  EXPECT_EQ(CoreProbe::CustomWave(core)[512], 16383);
  EXPECT_EQ(CoreProbe::CustomWave(core)[1024], 32767);

  // The sequencer's copy writes values beyond 16 bits.
  curve.Clear();
  curve.AppendPoint(0, 32768);
  curve.AppendPoint(16384, 32768);
  curve.RequestRepaint();
  CoreProbe::CopyParameters(core);
  // 32768 does not fit in 16 bits and reads back as -32768.
  EXPECT_EQ(CoreProbe::CustomWave(core)[0], -32768);
  EXPECT_EQ(CoreProbe::CustomWave(core)[1024], -32768);
}

TEST_F(ParameterCopyTest, BothPatternsReachTheStepsWithTheShownOneStoredFirst) {
  // Note 6 is set while pattern 1 is shown; switching to pattern 2 stores it first.
  Set(ParamId::Note6ComboBox, 12);
  Set(ParamId::Pattern2RadioButton, 1);
  ASSERT_EQ(CoreProbe::Patterns(core).Current, 1);
  Set(ParamId::Note3ComboBox, 70);
  Set(ParamId::Note3PortamentoCheckBox, 1);
  CoreProbe::CopyParameters(core);
  EXPECT_EQ(CoreProbe::Modulators(core).Steps[5].Note, 12);
  // Pattern 2's steps start at step 16, so its third note is step 18.
  EXPECT_EQ(CoreProbe::Modulators(core).Steps[16 + 2].Note, 70);
  EXPECT_EQ(CoreProbe::Modulators(core).Steps[16 + 2].Portamento, 1);
  // The shown pattern is stored into its record by the copy as well, not only passed to the steps.
  EXPECT_EQ(CoreProbe::Patterns(core).Patterns[1][2].Note, 70);
}

TEST_F(ParameterCopyTest, SelectedOscillatorTakesTheEditingControlsUnlessSuppressed) {
  Set(ParamId::SineGeneratorFrequencyBar, 1234);
  CoreProbe::CopyParameters(core);
  EXPECT_EQ(CoreProbe::Bank(core).Oscillators[0].Frequency, 1234);

  Set(ParamId::SineGeneratorFrequencyBar, 99);
  // This suppressor stays alive to the end of the test, so the copy below runs suppressed and
  // leaves oscillator 0 at 1234.
  RenderSuppressor quiet(core.Store());
  CoreProbe::CopyParameters(core);
  EXPECT_EQ(CoreProbe::Bank(core).Oscillators[0].Frequency, 1234);
}

}  // namespace
}  // namespace murmitron
