/*
 * Tests how one oscillator's record moves between an OscillatorBank and the editing controls of a
 * ParameterStore. SetOscillatorParams shows the selected record on the controls.
 * GetOscillatorParams writes the controls back into that record and the other oscillators' Active
 * flags. The fixture fills every slot with the start record and logs each handler call with the
 * render-suppress counter at that moment. Tests can then see which controls were set and under
 * what suppression. Storing is skipped while rendering is held back.
 */
#include "params/oscillator_bank.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace murmitron {
namespace {

// Only the first entry of the set is on, and all the others are off.
constexpr ModulationSet kNoneAlone = {1};

class OscillatorBankTest : public ::testing::Test {
 protected:
  OscillatorBankTest() {
    // Every slot starts from the same known record, so the selected slot 0 and the other slots
    // begin alike.
    bank.Oscillators.fill(StartOscillatorParams());
    // The counter is read inside the handler, which shows the suppression level at the moment each
    // control was set.
    store.SetHandler([this](ParamId id) {
      handled.push_back(id);
      suppressedDuringHandler.push_back(store.RenderSuppress());
    });
  }

  ParameterStore store;
  OscillatorBank bank;
  std::vector<ParamId> handled;
  std::vector<int32_t> suppressedDuringHandler;
};

TEST_F(OscillatorBankTest, StartRecordHoldsTheStartValues) {
  const OscillatorParams p = StartOscillatorParams();
  // These are 256 - 256 / k for harmonic k, with integer division. For k = 3: 256 - 85 = 171, and
  // for k = 16: 256 - 16 = 240.
  const int32_t kHarmonics[16] = {0,   128, 171, 192, 205, 214, 220, 224,
                                  228, 231, 233, 235, 237, 238, 239, 240};
  for (int32_t m = 0; m < 16; ++m) EXPECT_EQ(p.Harmonics[m], kHarmonics[m]) << "harmonic " << m + 1;
  EXPECT_EQ(p.Volume, 16384);
  EXPECT_EQ(p.Frequency, 440);
  EXPECT_EQ(p.RelativeFrequency, 1000);
  EXPECT_EQ(p.Shape, 1024);
  EXPECT_EQ(p.Phase, 0);
  EXPECT_EQ(p.Active, 0);
  EXPECT_EQ(p.HarmonicsActive, 0);
  EXPECT_EQ(p.Filtered, 1);
  EXPECT_EQ(p.VolumeModulation, kNoneAlone);
  EXPECT_EQ(p.FrequencyModulation, kNoneAlone);
  EXPECT_EQ(p.ShapeModulation, kNoneAlone);
  EXPECT_EQ(p.WaveType, kWaveSin);
}

TEST_F(OscillatorBankTest, ShowingTheStartRecordSetsTheEditingControls) {
  SetOscillatorParams(store, bank);
  EXPECT_EQ(store.Get(ParamId::SineGeneratorFrequencyBar), 440);
  // The volume bar shows Volume / 128, so 16384 / 128 = 128.
  EXPECT_EQ(store.Get(ParamId::SineGeneratorVolumeBar), 128);
  EXPECT_EQ(store.Get(ParamId::Harmonic3Bar), 171);
  EXPECT_EQ(store.Get(ParamId::Harmonic16Bar), 240);
  EXPECT_TRUE(store.Checked(ParamId::OscillatorFilteredCheckBox));
  EXPECT_FALSE(store.Checked(ParamId::HarmonicsActiveCheckBox));
  EXPECT_TRUE(store.Checked(ParamId::OscillatorSineRadioButton));
  EXPECT_EQ(store.GetModulationSet(ParamId::SineGeneratorShapeModulationBox), kNoneAlone);
  // Every Active flag is 0, so no oscillator check box is checked.
  EXPECT_FALSE(store.Checked(ParamId::Oscillator10CheckBox));
}

// Every control set while showing a record runs its handler with rendering held back, and the
// counter is back where it was afterwards, also when an enclosing operation already raised it.
TEST_F(OscillatorBankTest, ShowingARecordHoldsRenderingBackAroundItsHandlers) {
  // The enclosing suppressor raises the counter to 1. Each handler then sees 2, so
  // SetOscillatorParams adds one level of its own and removes it again before returning.
  RenderSuppressor enclosing(store);
  SetOscillatorParams(store, bank);
  ASSERT_FALSE(handled.empty());
  for (const int32_t counter : suppressedDuringHandler) EXPECT_EQ(counter, 2);
  EXPECT_EQ(store.RenderSuppress(), 1);

  handled.clear();
  // The store runs handlers only when a value changes, so showing identical values triggers none.
  SetOscillatorParams(store, bank);
  EXPECT_TRUE(handled.empty()) << "showing the same record again changes nothing";
}

TEST_F(OscillatorBankTest, EditingControlsAndRecordTravelBothWays) {
  bank.Selected = 7;  // an odd place in the bank: alignment matters there
  OscillatorParams& p = bank.Oscillators[7];
  p.Harmonics[15] = 17;
  p.Frequency = 1234;
  p.RelativeFrequency = 3999;
  p.Shape = 2;
  p.Phase = 255;
  p.HarmonicsActive = 1;
  p.Filtered = 0;
  p.VolumeModulation = {0, 1, 1};
  p.FrequencyModulation = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  p.ShapeModulation = {};
  p.WaveType = kWaveSample2;
  // Oscillator index 2 is shown by Oscillator3CheckBox, because the check boxes count from 1.
  bank.Oscillators[2].Active = 1;
  const OscillatorParams shown = p;
  SetOscillatorParams(store, bank);
  EXPECT_EQ(store.Get(ParamId::Harmonic16Bar), 17);
  EXPECT_TRUE(store.Checked(ParamId::OscillatorSample2RadioButton));
  EXPECT_TRUE(store.Checked(ParamId::Oscillator3CheckBox));

  // The record is reset before reading back, so every value in stored can only have come from the
  // controls.
  p = StartOscillatorParams();
  GetOscillatorParams(store, bank);
  const OscillatorParams stored = bank.Oscillators[7];
  EXPECT_EQ(stored.Harmonics, shown.Harmonics);
  EXPECT_EQ(stored.Frequency, 1234);
  EXPECT_EQ(stored.RelativeFrequency, 3999);
  EXPECT_EQ(stored.Shape, 2);
  EXPECT_EQ(stored.Phase, 255);
  EXPECT_EQ(stored.HarmonicsActive, 1);
  EXPECT_EQ(stored.Filtered, 0);
  EXPECT_EQ(stored.VolumeModulation, shown.VolumeModulation);
  EXPECT_EQ(stored.FrequencyModulation, shown.FrequencyModulation);
  EXPECT_EQ(stored.ShapeModulation, ModulationSet{});
  EXPECT_EQ(stored.WaveType, kWaveSample2);
  EXPECT_EQ(bank.Oscillators[2].Active, 1);
  EXPECT_EQ(bank.Oscillators[2].Frequency, 440) << "other records keep all but their flag";
}

// Showing truncates: 16383 / 128 = 127. Reading back multiplies: 127 * 128 = 16256, which loses up
// to 127.
TEST_F(OscillatorBankTest, VolumeShowsInStepsOf128) {
  bank.Oscillators[0].Volume = 16383;
  SetOscillatorParams(store, bank);
  EXPECT_EQ(store.Get(ParamId::SineGeneratorVolumeBar), 127);
  GetOscillatorParams(store, bank);
  EXPECT_EQ(bank.Oscillators[0].Volume, 16256);
}

// The store clamps when the controls are set: 20000 becomes the frequency bar's 11000 and -3
// becomes 0. The record then takes the clamped values back.
TEST_F(OscillatorBankTest, OutOfRangeValuesAreClampedByTheBars) {
  bank.Oscillators[0].Frequency = 20000;
  bank.Oscillators[0].Harmonics[0] = -3;
  SetOscillatorParams(store, bank);
  GetOscillatorParams(store, bank);
  EXPECT_EQ(bank.Oscillators[0].Frequency, 11000);
  EXPECT_EQ(bank.Oscillators[0].Harmonics[0], 0);
}

// Button b is found by its offset from the sine button. Exactly one button is checked, and its
// caption names the wave. Resetting WaveType to kWaveSin before reading back proves the value
// comes from the checked button.
TEST_F(OscillatorBankTest, WaveTypesMatchTheirButtons) {
  const std::string_view kCaptions[kWaveTypeCount] = {
      "Sin",   "| Sin |", "Square",  "Triangle", "Saw",
      "Noise", "Custom",  "Sample1", "Sample2",  "2xSaw",
  };
  for (int32_t wave = 0; wave < kWaveTypeCount; ++wave) {
    bank.Oscillators[0].WaveType = static_cast<uint8_t>(wave);
    SetOscillatorParams(store, bank);
    int32_t checked = 0;
    for (int32_t b = 0; b < kWaveTypeCount; ++b) {
      const ParamId button = Offset(ParamId::OscillatorSineRadioButton, b);
      if (!store.Checked(button)) continue;
      ++checked;
      EXPECT_EQ(Info(button).Caption, kCaptions[wave]) << "wave type " << wave;
    }
    EXPECT_EQ(checked, 1) << "wave type " << wave;

    bank.Oscillators[0].WaveType = kWaveSin;
    GetOscillatorParams(store, bank);
    EXPECT_EQ(bank.Oscillators[0].WaveType, wave);
  }
}

// Wave type 12 is past the last button, so no button is set and saw stays checked. The record
// changes only when it is read back.
TEST_F(OscillatorBankTest, AWaveTypeOutsideTheButtonsKeepsTheCheckedOne) {
  store.Set(ParamId::OscillatorSawRadioButton, 1);
  bank.Oscillators[0].WaveType = 12;
  SetOscillatorParams(store, bank);
  EXPECT_TRUE(store.Checked(ParamId::OscillatorSawRadioButton));
  EXPECT_EQ(bank.Oscillators[0].WaveType, 12) << "showing a record never changes it";
  GetOscillatorParams(store, bank);
  EXPECT_EQ(bank.Oscillators[0].WaveType, kWaveSaw);
}

// Inside the scope, GetOscillatorParams leaves the record untouched. When the suppressor is
// destroyed, storing works again.
TEST_F(OscillatorBankTest, StoringDoesNothingWhileRenderingIsHeldBack) {
  SetOscillatorParams(store, bank);
  store.Set(ParamId::SineGeneratorFrequencyBar, 1000);
  store.Set(ParamId::Oscillator5CheckBox, 1);
  {
    RenderSuppressor suppress(store);
    GetOscillatorParams(store, bank);
  }
  EXPECT_EQ(bank.Oscillators[0].Frequency, 440);
  EXPECT_EQ(bank.Oscillators[4].Active, 0);
  GetOscillatorParams(store, bank);
  EXPECT_EQ(bank.Oscillators[0].Frequency, 1000);
  EXPECT_EQ(bank.Oscillators[4].Active, 1);
}

}  // namespace
}  // namespace murmitron
