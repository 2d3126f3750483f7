/*
 * Checks switching the oscillator shown on the editing controls in a bank of ten records. Choosing
 * another oscillator first stores the controls into the record shown, then loads the chosen record
 * into the controls and labels without rendering, and leaves the bank marked stale for the next
 * render. Active check boxes write straight to their own oscillator, and an index outside the bank
 * leaves the selection and controls as they were.
 */
#include <gtest/gtest.h>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "render_counter.h"

namespace murmitron::test {
namespace {

using P = ParamId;

// A started program that counts its renders.
class OscillatorSwitchTest : public ::testing::Test {
 protected:
  OscillatorSwitchTest() {
    core_.Start();
    CountRenders(core_, renders_);
  }
  // Numbers run from 1, the radio buttons from offset 0, so Choose(2) checks the button at offset
  // 1 and selects record index 1.
  void Choose(int32_t number) {  // #1 .. #10
    core_.Store().UserSet(Offset(P::Oscillator1RadioButton, number - 1), 1);
  }

  MurmitronCore core_;
  int32_t renders_ = 0;
};

TEST_F(OscillatorSwitchTest, StoresTheShownOscillatorBeforeShowingTheChosenOne) {
  Choose(2);
  core_.Store().UserSet(P::SineGeneratorShapeBar, 500);
  // Renders caused by the shape change are cleared, so only the switches are counted.
  renders_ = 0;
  Choose(1);
  // Oscillator 1 was never edited, so the shape bar shows its record's 1024, not the 500 still on
  // the controls before the switch.
  EXPECT_EQ(core_.Store().Get(P::SineGeneratorShapeBar), 1024);
  Choose(2);
  EXPECT_EQ(CoreProbe::Bank(core_).Selected, 1);
  EXPECT_EQ(core_.Store().Get(P::SineGeneratorShapeBar), 500);
  // 500 / 1024 is 0.48828…, shown with three digits.
  EXPECT_EQ(core_.Label(LabelId::ShapeLabel), "Shape: 0.488   ");
  EXPECT_EQ(CoreProbe::Bank(core_).Oscillators[0].Shape, 1024);
  EXPECT_EQ(CoreProbe::Bank(core_).Oscillators[1].Shape, 500);
  // Auto Render is on, yet choosing another oscillator changes no sound.
  EXPECT_EQ(renders_, 0);
}

TEST_F(OscillatorSwitchTest, ShowsEveryFieldOfTheChosenRecord) {
  SetOscillator(
      core_, 3,
      {{P::SineGeneratorVolumeBar, 256},
       {P::SineGeneratorFrequencyBar, 1000},
       {P::SineGeneratorPhaseBar, 64},
       {P::Harmonic16Bar, 7},
       {P::HarmonicsActiveCheckBox, 1},
       {P::OscillatorFilteredCheckBox, 0},
       {P::OscillatorSawRadioButton, 1},
       {P::SineGeneratorShapeModulationBox, SourceBit(kSourceEnv1) | SourceBit(kSourceLfo1)}});
  // p refers into the bank, so the checks after Choose read the record as it is then, not a copy.
  const OscillatorParams& p = CoreProbe::Bank(core_).Oscillators[3];
  ASSERT_EQ(p.WaveType, kWaveSaw);
  // A whole render brings the re-render flag down; it is not counted.
  core_.RenderAll();
  renders_ = 0;

  Choose(4);

  EXPECT_EQ(core_.Store().Get(P::SineGeneratorVolumeBar), 256);
  EXPECT_EQ(core_.Store().Get(P::SineGeneratorFrequencyBar), 1000);
  EXPECT_EQ(core_.Store().Get(P::SineGeneratorPhaseBar), 64);
  EXPECT_EQ(core_.Store().Get(P::Harmonic16Bar), 7);
  EXPECT_TRUE(core_.Store().Checked(P::HarmonicsActiveCheckBox));
  EXPECT_FALSE(core_.Store().Checked(P::OscillatorFilteredCheckBox));
  EXPECT_TRUE(core_.Store().Checked(P::OscillatorSawRadioButton));
  EXPECT_FALSE(core_.Store().Checked(P::OscillatorSineRadioButton));
  EXPECT_EQ(core_.Store().Get(P::SineGeneratorShapeModulationBox), 0b10010);
  // The labels follow the controls; the sound is left for the next render.
  EXPECT_EQ(core_.Label(LabelId::SineGeneratorFrequencyLabel),
            "Frequency: 1000Hz (B-6+12)        ");
  // The phase bar maps 256 to 360 degrees: 64 gives 64 × 360 / 256 = 90.
  EXPECT_EQ(core_.Label(LabelId::SineGeneratorPhaseLabel), "Phase: 90\u00B0   ");
  EXPECT_TRUE(CoreProbe::OscillatorsStale(core_));
  EXPECT_EQ(renders_, 0);
  // The record shown is not overwritten by the controls that still showed #1.
  EXPECT_EQ(p.Frequency, 1000);
  EXPECT_EQ(p.WaveType, 4);
}

TEST_F(OscillatorSwitchTest, ActiveBoxesBelongToTheirOwnOscillator) {
  Choose(2);
  // Oscillator 2 is selected, yet the box for #5 changes record index 4 and not the selected
  // record.
  core_.Store().UserSet(P::Oscillator5CheckBox, 1);
  EXPECT_EQ(CoreProbe::Bank(core_).Oscillators[4].Active, 1);
  EXPECT_EQ(CoreProbe::Bank(core_).Oscillators[1].Active, 0);
  // With Auto Render on, switching an oscillator on renders once.
  EXPECT_EQ(renders_, 1);
}

TEST_F(OscillatorSwitchTest, AnOscillatorNumberOutsideTheBankChangesNothing) {
  core_.Store().Set(P::SineGeneratorShapeBar, 700);
  // Indexes 10 and -1 lie outside the ten-record bank; neither changes the selection nor reloads
  // the controls, so the 700 put on the bar stays.
  CoreProbe::SelectOscillator(core_, 10);
  CoreProbe::SelectOscillator(core_, -1);
  EXPECT_EQ(CoreProbe::Bank(core_).Selected, 0);
  EXPECT_EQ(core_.Store().Get(P::SineGeneratorShapeBar), 700);
}

}  // namespace
}  // namespace murmitron::test
