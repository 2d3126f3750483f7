/*
 * Tests ParameterStore's rules for each control kind: scroll bars, check boxes, radio buttons,
 * drop-down lists, modulation lists and menu marks. Each kind has its own clamping and its own
 * condition for running the single handler, while observers hear every value that actually
 * changes. Set on lists, modulation sets and menu marks runs no handler, and UserSet runs it.
 * Controls that are not Stored keep no value and tell nobody. The fixture logs handler and
 * observer ids in call order.
 */
#include "params/parameter_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace murmitron {
namespace {

// A store whose handler calls and observer notices are recorded.
class ParameterStoreTest : public ::testing::Test {
 protected:
  // The handler and the observer log only the id of the control concerned.
  ParameterStoreTest() {
    store.SetHandler([this](ParamId id) { handled.push_back(id); });
    store.AddObserver([this](ParamId id) { observed.push_back(id); });
  }

  ParameterStore store;
  std::vector<ParamId> handled;
  std::vector<ParamId> observed;
};

TEST_F(ParameterStoreTest, ControlsStartWithTheirCreationValues) {
  // These are the values before any start-up code runs. For drop-down lists, -1 means no item is
  // chosen.
  const struct {
    ParamId Id;
    int32_t Value;
  } kCases[] = {
      {ParamId::SineGeneratorFrequencyBar, 0},  // start-up sets 440 later
      {ParamId::Harmonic2Bar, 0},
      {ParamId::SampleLengthComboBox, -1},
      {ParamId::PatternLengthComboBox, -1},
      {ParamId::Note1ComboBox, -1},
      {ParamId::CutOffModulationBox, 0},  // nothing selected, not even None
      {ParamId::LFO1SineRadioButton, 1},
      {ParamId::LFO2SineRadioButton, 0},  // neither LFO 2 button is checked
      {ParamId::LFO2RandomRadioButton, 0},
      {ParamId::OscillatorsCalmCheckBox, 1},
      {ParamId::FeedBackDelayScrollBar, 220},
      {ParamId::Env1BaseBar, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(store.Get(c.Id), c.Value) << Info(c.Id).Name;
}

TEST_F(ParameterStoreTest, HarmonicStartValuesFollowTheirNumber) {
  for (int32_t k = 1; k <= 16; ++k) {
    // Integer division: harmonic 3 starts at 256 - 85 = 171.
    EXPECT_EQ(Info(Offset(ParamId::Harmonic1Bar, k - 1)).Start, 256 - 256 / k) << "harmonic " << k;
  }
}

TEST_F(ParameterStoreTest, ScrollBarsClampAndRunTheHandlerOnlyWhenThePositionMoves) {
  const struct {
    ParamId Id;
    int32_t Set;
    int32_t Reads;
    bool Handled;
  } kCases[] = {
      {ParamId::PreOverdriveScrollBar, 0, 16, false},  // already at 16
      {ParamId::PreOverdriveScrollBar, 100, 100, true},
      {ParamId::PreOverdriveScrollBar, 0, 16, true},
      {ParamId::FrequencyBar, 10000, 8820, true},
      {ParamId::FrequencyBar, 9000, 8820, false},
      {ParamId::Env1BaseBar, -5000, -1024, true},
      {ParamId::CrossFaderBar, 300, 256, true},
      {ParamId::CrossFaderBar, 256, 256, false},
  };
  // The rows run in order on one store, so each starts from the previous row's value. PreOverdrive
  // already sits at its minimum of 16, so 0 does not move it. 100 moves it, and 0 then moves it
  // back to 16. FrequencyBar clamps both 10000 and 9000 to 8820, and only the first of these is a
  // move.
  for (const auto& c : kCases) {
    handled.clear();
    store.Set(c.Id, c.Set);
    EXPECT_EQ(store.Get(c.Id), c.Reads) << Info(c.Id).Name << " set to " << c.Set;
    EXPECT_EQ(handled, c.Handled ? std::vector<ParamId>{c.Id} : std::vector<ParamId>{})
        << Info(c.Id).Name << " set to " << c.Set;
  }
}

TEST_F(ParameterStoreTest, CheckBoxesTakeAnyNonZeroAsOnAndRunTheHandlerOnlyOnAChange) {
  // The box is already 0, so nothing runs. 7 is stored as 1 and runs the handler once, and setting
  // 1 again changes nothing.
  store.Set(ParamId::ReverbActiveCheckBox, 0);
  EXPECT_TRUE(handled.empty());
  store.Set(ParamId::ReverbActiveCheckBox, 7);
  EXPECT_EQ(store.Get(ParamId::ReverbActiveCheckBox), 1);
  store.Set(ParamId::ReverbActiveCheckBox, 1);
  EXPECT_EQ(handled, std::vector<ParamId>{ParamId::ReverbActiveCheckBox});
}

TEST_F(ParameterStoreTest, CheckingARadioButtonUnchecksItsGroupAndRunsOnlyItsHandler) {
  store.Set(ParamId::LFO2SineRadioButton, 1);
  store.Set(ParamId::LFO2RandomRadioButton, 1);
  EXPECT_EQ(store.Get(ParamId::LFO2SineRadioButton), 0);
  EXPECT_EQ(store.Get(ParamId::LFO2RandomRadioButton), 1);
  EXPECT_EQ(store.Get(ParamId::LFO1SineRadioButton), 1) << "another group is left alone";
  // Each Set ran only the checked button's handler. Sine being unchecked by Random ran nothing.
  EXPECT_EQ(handled,
            (std::vector<ParamId>{ParamId::LFO2SineRadioButton, ParamId::LFO2RandomRadioButton}));

  handled.clear();
  store.Set(ParamId::LFO2RandomRadioButton, 1);  // already checked
  store.Set(ParamId::LFO2RandomRadioButton, 0);  // unchecking
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(store.Get(ParamId::LFO2RandomRadioButton), 0);
  EXPECT_EQ(store.Get(ParamId::LFO2SineRadioButton), 0) << "unchecking checks nothing else";

  // This unchecks the sine wave button but leaves the oscillator choice buttons alone.
  store.Set(ParamId::OscillatorSawRadioButton, 1);
  EXPECT_EQ(store.Get(ParamId::OscillatorSineRadioButton), 0);
  EXPECT_EQ(store.Get(ParamId::Oscillator1RadioButton), 1)
      << "the oscillator choice is its own group";
}

TEST_F(ParameterStoreTest, DropDownListsRunNothingWhenSetAndHoldMinusOneOutsideTheirItems) {
  const struct {
    ParamId Id;
    int32_t Set;
    int32_t Reads;
  } kCases[] = {
      {ParamId::SampleLengthComboBox, 2, 2},    {ParamId::SampleLengthComboBox, 3, -1},
      {ParamId::SampleLengthComboBox, 0, 0},    {ParamId::SampleLengthComboBox, -7, -1},
      {ParamId::PatternLengthComboBox, 15, 15}, {ParamId::PatternLengthComboBox, 16, -1},
      {ParamId::Note1ComboBox, 73, 73},         {ParamId::Note1ComboBox, 74, -1},
  };
  // The valid ranges here are 0..2, 0..15 and 0..73. Anything outside them, negatives included,
  // reads as -1.
  for (const auto& c : kCases) {
    store.Set(c.Id, c.Set);
    EXPECT_EQ(store.Get(c.Id), c.Reads) << Info(c.Id).Name << " set to " << c.Set;
  }
  EXPECT_TRUE(handled.empty());

  store.UserSet(ParamId::SampleLengthComboBox, 1);
  EXPECT_EQ(handled, std::vector<ParamId>{ParamId::SampleLengthComboBox}) << "picked by the user";
}

TEST_F(ParameterStoreTest, ModulationListsAndMenuMarksRunNothingWhenSet) {
  // Any non-zero entry is stored as 1, so the 9 reads back as 1.
  const ModulationSet set = {0, 1, 0, 0, 9, 0, 0, 0, 0, 1};
  store.SetModulationSet(ParamId::CutOffModulationBox, set);
  store.Set(ParamId::Byteswapsample1, 1);
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(store.GetModulationSet(ParamId::CutOffModulationBox),
            (ModulationSet{0, 1, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_TRUE(store.ItemSelected(ParamId::CutOffModulationBox, 9));
  // Index 10 reads as not selected.
  EXPECT_FALSE(store.ItemSelected(ParamId::CutOffModulationBox, 10));
  EXPECT_TRUE(store.Checked(ParamId::Byteswapsample1));

  store.UserSet(ParamId::CutOffModulationBox, 1);
  EXPECT_EQ(handled, std::vector<ParamId>{ParamId::CutOffModulationBox}) << "a user's click";
}

TEST_F(ParameterStoreTest, ObserversHearEveryChangedValueHandledOrNot) {
  // CutOffBar already holds 128, so no observer hears it. Checking LFO1Random is heard twice:
  // first the unchecked Sine, then Random.
  store.Set(ParamId::CutOffBar, 128);  // unchanged
  store.SetModulationSet(ParamId::VolumeModulationBox, ModulationSet{1});
  store.Set(ParamId::LFO1RandomRadioButton, 1);
  EXPECT_EQ(observed,
            (std::vector<ParamId>{ParamId::VolumeModulationBox, ParamId::LFO1SineRadioButton,
                                  ParamId::LFO1RandomRadioButton}));
}

// The status controls show the render's state, which is not kept here: setting one stores nothing
// and tells nobody, and every other control keeps a value of its own.
TEST_F(ParameterStoreTest, StatusControlsHaveNoValueHereAndTheRestKeepTheirOwn) {
  // Stored scroll bars are moved to their maximum first, so their values differ from creation. A
  // later Set on a status control that wrote into them would then show up.
  const auto movedToMax = [](ParamId id) {
    return Stored(id) && Info(id).Kind == ParamKind::kScrollBar;
  };
  for (int32_t i = 0; i < kParamCount; ++i) {
    if (movedToMax(ParamId(i))) store.Set(ParamId(i), Info(ParamId(i)).Max);
  }
  handled.clear();
  observed.clear();
  // Both Set and UserSet are tried on every control that is not Stored.
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if (Stored(id)) continue;
    store.Set(id, 1);
    store.UserSet(id, 1);
  }
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(observed.empty());
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    // Each control reads either the maximum set above or its creation value. This shows that the
    // status controls' Set and UserSet stored nothing.
    EXPECT_EQ(store.Get(id), movedToMax(id) ? Info(id).Max : Info(id).Creation) << Info(id).Name;
  }
  EXPECT_FALSE(Stored(ParamId::PeakCheckButton));
  EXPECT_TRUE(Stored(ParamId::ViewTrackBar));
}

// Each RenderSuppressor raises the counter when built and lowers it when destroyed, so nested
// scopes add up and unwind in order.
TEST_F(ParameterStoreTest, RenderSuppressionNests) {
  {
    RenderSuppressor outer(store);
    {
      RenderSuppressor inner(store);
      EXPECT_EQ(store.RenderSuppress(), 2);
    }
    EXPECT_EQ(store.RenderSuppress(), 1);
  }
  EXPECT_EQ(store.RenderSuppress(), 0);
}

}  // namespace
}  // namespace murmitron
