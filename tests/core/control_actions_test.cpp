// Control changes and button presses read from text, checked, and made as the user makes them;
// and the controls written out as text.
#include "core/control_actions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/control_listing.h"
#include "core_probe.h"
#include "render_counter.h"
#include "slot_files.h"

namespace murmitron::test {
namespace {

using P = ParamId;

// Each accepted case pairs a control name and its text with the integer ReadSetAction must store.
// A modulation list is read as a comma list of item indices turned into a bit mask: "0,4" sets bit
// 0 and bit 4, 1 + 16 = 17 = 0b10001, and the repeated item in "9,9" sets bit 9 once, giving 512.
TEST(ControlActionsTest, SetValuesAreReadPerKindOfControl) {
  const struct {
    const char* Name;
    const char* Value;
    int32_t Stored;
  } accepted[] = {
      {"SamplesVolumeBar", "256", 256},
      {"Env1BaseBar", "-1024", -1024},
      {"Sample1CheckBox", "1", 1},
      {"SineGeneratorMidiThruCheckBox", "0", 0},
      {"Oscillator3RadioButton", "1", 1},
      {"SaveTypeWAVRadioButton", "1", 1},
      {"SampleLengthComboBox", "0", 0},
      {"Note1ComboBox", "73", 73},
      {"VolumeModulationBox", "0,4", 0b10001},
      {"VolumeModulationBox", "9,9", 1 << 9},
      {"VolumeModulationBox", "", 0},  // every item deselected
      {"Byteswapsample2", "1", 1},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(std::string(c.Name) + "=" + c.Value);
    const ReadAction read = ReadSetAction(c.Name, c.Value);
    // ASSERT rather than EXPECT, because the lines below dereference Action, which is empty when
    // reading fails; Problem is printed instead.
    ASSERT_TRUE(read.Action) << read.Problem;
    EXPECT_EQ(read.Action->What, ControlAction::Kind::kSet);
    // The action names its control by id, and Info maps the id back to a name, so this checks that
    // the id belongs to the named control.
    EXPECT_EQ(Info(read.Action->Control).Name, c.Name);
    EXPECT_EQ(read.Action->Value, c.Stored);
  }

  // Refused cases expect the exact Problem text. They cover unknown names, controls that cannot be
  // set at all, values outside the control's own range, and text that is not a whole number,
  // including a leading plus and the empty string. A number too large to fit is reported as
  // outside the range rather than as malformed. A radio button is refused a 0, since only 1, a
  // click, is taken.
  const struct {
    const char* Name;
    const char* Value;
    const char* Problem;
  } refused[] = {
      {"Bogus", "1", "unknown control Bogus"},
      {"AutoRegenerateCheckBox", "0", "AutoRegenerateCheckBox cannot be set"},
      {"RenderingRadioButton", "1", "RenderingRadioButton cannot be set"},
      {"PeakCheckButton", "1", "PeakCheckButton cannot be set"},
      {"RenderProgressBar", "1", "RenderProgressBar cannot be set"},
      {"SamplesVolumeBar", "257", "value 257 of SamplesVolumeBar is outside 0..256"},
      {"Env1BaseBar", "-1025", "value -1025 of Env1BaseBar is outside -1024..1024"},
      {"SamplesVolumeBar", "12x", "value 12x of SamplesVolumeBar is not a whole number"},
      {"SamplesVolumeBar", "+5", "value +5 of SamplesVolumeBar is not a whole number"},
      {"SamplesVolumeBar", "", "value  of SamplesVolumeBar is not a whole number"},
      {"SamplesVolumeBar", "99999999999",
       "value 99999999999 of SamplesVolumeBar is outside 0..256"},
      {"Sample1CheckBox", "2", "value 2 of Sample1CheckBox is outside 0..1"},
      {"Oscillator1RadioButton", "0", "Oscillator1RadioButton takes only 1, a click"},
      {"SampleLengthComboBox", "3", "value 3 of SampleLengthComboBox is outside 0..2"},
      {"SampleLengthComboBox", "-1", "value -1 of SampleLengthComboBox is outside 0..2"},
      {"VolumeModulationBox", "10",
       "value 10 of VolumeModulationBox is not a comma list of items 0..9"},
      {"VolumeModulationBox", "0,,1",
       "value 0,,1 of VolumeModulationBox is not a comma list of items 0..9"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.Name) + "=" + c.Value);
    const ReadAction read = ReadSetAction(c.Name, c.Value);
    // On refusal there is no action at all, only the problem text.
    EXPECT_FALSE(read.Action);
    EXPECT_EQ(read.Problem, c.Problem);
  }
}

// Comment lines, trailing "# ..." comments, CRLF endings, blank lines, leading tabs and repeated
// spaces are all accepted. Each remaining line becomes one action.
TEST(ControlActionsTest, ScriptsTakeOneActionALineWithComments) {
  const ReadScript script = ReadActionScript(
      "# a variation\n"
      "set SamplesVolumeBar 40   # quieter\r\n"
      "\n"
      "\t press  SequencerPlus12Button\n"
      "set VolumeModulationBox 1,2");
  ASSERT_EQ(script.Problem, "");
  // The expected list is built from the single-line readers, so the script reader must give equal
  // actions, in the same order.
  const ControlActions expected = {
      *ReadSetAction("SamplesVolumeBar", "40").Action,
      *ReadPressAction("SequencerPlus12Button").Action,
      *ReadSetAction("VolumeModulationBox", "1,2").Action,
  };
  EXPECT_EQ(script.Actions, expected);
  // Empty text is not a problem and yields no actions.
  EXPECT_EQ(ReadActionScript("").Actions, ControlActions{});

  const struct {
    const char* Text;
    const char* Problem;
  } refused[] = {
      {"set SamplesVolumeBar 1\npress Nothing\n", "line 2: unknown button Nothing"},
      {"\n\nset SamplesVolumeBar\n", "line 3: value  of SamplesVolumeBar is not a whole number"},
      {"set SamplesVolumeBar 1 2",
       "line 1: expected \"set NAME VALUE\", \"set NAME\" or \"press NAME\""},
      {"SamplesVolumeBar=1", "line 1: expected \"set NAME VALUE\", \"set NAME\" or \"press NAME\""},
      {"press", "line 1: expected \"set NAME VALUE\", \"set NAME\" or \"press NAME\""},
      {"set SamplesVolumeBar 300", "line 1: value 300 of SamplesVolumeBar is outside 0..256"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Text);
    const ReadScript bad = ReadActionScript(c.Text);
    EXPECT_EQ(bad.Problem, c.Problem);
    // One bad line rejects the whole script: even the valid first line of the first case is not
    // kept.
    EXPECT_TRUE(bad.Actions.empty());
  }
}

// A started program that counts its renders.
class PerformTest : public ::testing::Test {
 protected:
  // Every render after CountRenders adds one to renders_; tests that measure a step reset it to 0
  // first.
  PerformTest() {
    core_.Start();
    CountRenders(core_, renders_);
  }
  // Press reads the button by its name and performs it through PerformAction, as a script line
  // would.
  void Press(const char* name) { PerformAction(core_, *ReadPressAction(name).Action); }

  MurmitronCore core_;
  int32_t renders_ = 0;
};

// Note1 is reset to kC2 = 13 before each press, so every button is measured from the same start:
// SequencerMinus12Button must give 13 - 12 = 1 and SequencerPlus1Button 14.
TEST_F(PerformTest, EveryButtonRunsItsOwnCommand) {
  constexpr int32_t kC2 = 13;
  const struct {
    const char* Name;
    int32_t Note;
  } transposes[] = {{"SequencerPlus1Button", kC2 + 1},
                    {"SequencerMinus1Button", kC2 - 1},
                    {"SequencerPlus12Button", kC2 + 12},
                    {"SequencerMinus12Button", kC2 - 12}};
  for (const auto& c : transposes) {
    core_.Store().Set(P::Note1ComboBox, kC2);
    Press(c.Name);
    EXPECT_EQ(core_.Store().Get(P::Note1ComboBox), c.Note) << c.Name;
  }

  // Each curve button edits its own curve only.
  for (CurveId id : {CurveId::kWaveForm, CurveId::kEnvelope}) {
    // The box prefix plus a button name forms the full name, e.g. "WaveFormGraphBox.InvertButton".
    const std::string box = id == CurveId::kWaveForm ? "WaveFormGraphBox." : "EnvelopeGraphBox.";
    const CurveId other = id == CurveId::kWaveForm ? CurveId::kEnvelope : CurveId::kWaveForm;
    // A snapshot of the other curve; each press must leave it unchanged.
    const GraphCurve untouched = CoreProbe::Curve(core_, other);
    // A sloped curve, so that every edit shows.
    DrawnCurve& curve = core_.EditCurve(id);
    curve.Clear();
    curve.AppendPoint(0, 1000);
    curve.AppendPoint(100, -3000);
    curve.AppendPoint(300, 500);
    curve.RequestRepaint();
    // A separate curve, loaded with the same points, gets the same edits applied directly. Edits
    // accumulate: the reverse acts on the inverted curve, then reset follows. The pressed curve
    // must match it in count and points.
    DrawnCurve expected;
    expected.Load(curve.Curve());
    for (const char* button : {"InvertButton", "ReverseButton", "ResetButton"}) {
      SCOPED_TRACE(box + button);
      const std::string name = box + button;
      if (name.ends_with("InvertButton")) expected.Invert();
      if (name.ends_with("ReverseButton")) expected.Reverse();
      if (name.ends_with("ResetButton")) expected.Reset();
      Press(name.c_str());
      EXPECT_EQ(CoreProbe::Curve(core_, id).Count, expected.Curve().Count);
      EXPECT_EQ(CoreProbe::Curve(core_, id).Points, expected.Curve().Points);
      EXPECT_EQ(CoreProbe::Curve(core_, other).Points, untouched.Points);
    }
  }

  // Auto-render is off, so the one render counted is the one the Regenerate button asks for.
  core_.Store().Set(P::AutoRegenerateCheckBox, 0);
  renders_ = 0;
  Press("RegenerateButton");
  EXPECT_EQ(renders_, 1);
  const GraphCurve before = CoreProbe::Curve(core_, CurveId::kEnvelope);
  // Only a change to the envelope's points is checked, not their values.
  Press("ToGraphButton");
  EXPECT_NE(CoreProbe::Curve(core_, CurveId::kEnvelope).Points, before.Points);
}

// PerformActionsThenRender performs all actions and then renders exactly once, however many
// controls change. It leaves auto-render switched on. An empty list renders nothing.
TEST_F(PerformTest, ChangesRenderOnceWhenAutoRenderComesBackOn) {
  const ControlActions actions = {
      *ReadSetAction("SamplesVolumeBar", "40").Action,
      *ReadSetAction("Oscillator2RadioButton", "1").Action,
      *ReadSetAction("Oscillator2CheckBox", "1").Action,
      *ReadSetAction("SampleLengthComboBox", "0").Action,
  };
  PerformActionsThenRender(core_, {});
  EXPECT_EQ(renders_, 0);
  PerformActionsThenRender(core_, actions);
  EXPECT_EQ(renders_, 1);
  EXPECT_TRUE(core_.Store().Checked(P::AutoRegenerateCheckBox));
  EXPECT_EQ(core_.Store().Get(P::SamplesVolumeBar), 40);
  // The drop-down list ran its handler, as the user's pick does: the custom length is off.
  EXPECT_FALSE(CoreProbe::CustomLengthEnabled(core_));
  // The radio button selected oscillator index 1, and the check box set after it marked that
  // oscillator active.
  EXPECT_EQ(CoreProbe::Bank(core_).Selected, 1);
  EXPECT_EQ(CoreProbe::Bank(core_).Oscillators[1].Active, 1);
}

// The mark follows its menu command: a change of the mark swaps the slot's bytes, a mark that
// already has the value does nothing.
TEST_F(PerformTest, AByteSwapMarkChangesThroughItsCommand) {
  // Two samples whose two bytes differ, so a swap shows: 0x0102 becomes 0x0201.
  LoadSlot(core_, kSlot1, {0x0102, 0x0304});
  auto slot = [this] {
    const SampleBuffer& samples = core_.Slots().Samples(kSlot1);
    return std::vector<int16_t>(samples.Samples, samples.Samples + samples.Count);
  };
  const std::vector<int16_t> swapped = {0x0201, 0x0403};
  // The values run "1", "1", "0". The first 1 swaps the bytes. The second finds the mark already 1
  // and leaves the slot swapped only once. The 0 swaps back to the loaded values. After each step
  // the store holds the mark's new value.
  for (const auto& [value, expected] : {std::pair{"1", swapped}, std::pair{"1", swapped},
                                        std::pair{"0", std::vector<int16_t>{0x0102, 0x0304}}}) {
    PerformAction(core_, *ReadSetAction("Byteswapsample1", value).Action);
    EXPECT_EQ(slot(), expected) << value;
    EXPECT_EQ(core_.Store().Get(P::Byteswapsample1), std::stoi(value));
  }
  // Slot 2's mark is not touched by slot 1's command.
  EXPECT_EQ(core_.Store().Get(P::Byteswapsample2), 0);
}

// ControlValueLines writes one NAME=VALUE line per control, in ParamId order, then one per label,
// in LabelId order. A modulation list is written as its mask in decimal, so 0b101 gives 5.
TEST_F(PerformTest, ControlsAreWrittenAsNameValueLinesThenLabels) {
  core_.Store().UserSet(P::VolumeModulationBox, 0b101);
  const std::string text = ControlValueLines(core_);
  std::istringstream lines(text);
  std::vector<std::string> read;
  for (std::string line; std::getline(lines, line);) read.push_back(line);
  ASSERT_EQ(read.size(), static_cast<size_t>(kParamCount + kLabelCount));
  EXPECT_EQ(read.front(), "SamplesVolumeBar=128");
  EXPECT_EQ(read[Index(P::VolumeModulationBox)], "VolumeModulationBox=5");
  EXPECT_EQ(read[Index(P::SampleLengthComboBox)], "SampleLengthComboBox=2");
  // Label lines start at index kParamCount. A label's text is written as it stands, trailing
  // spaces included.
  EXPECT_EQ(read[kParamCount], "FrequencyLabel=" + core_.Label(LabelId::FrequencyLabel));
  EXPECT_EQ(read[kParamCount + static_cast<int32_t>(LabelId::SineGeneratorFrequencyLabel)],
            "SineGeneratorFrequencyLabel=Frequency: 440Hz (A-5+0)        ");
}

// ListControls writes one tab-separated line per control, in ParamId order: name, kind, minimum,
// maximum, a fifth number, the starting value, then the caption or the comma-joined item names.
// The caption is empty for a bar. The starting values 128 and 2 agree with ControlValueLines. The
// modulation list's maximum 1023 is 2^10 - 1, all ten items set.
TEST(ControlListingTest, EveryControlOnATabSeparatedLine) {
  std::istringstream lines(ListControls());
  std::vector<std::string> read;
  for (std::string line; std::getline(lines, line);) read.push_back(line);
  ASSERT_EQ(read.size(), static_cast<size_t>(kParamCount));
  EXPECT_EQ(read[Index(P::SamplesVolumeBar)], "SamplesVolumeBar\tscroll-bar\t0\t256\t64\t128\t");
  EXPECT_EQ(read[Index(P::Sample1CheckBox)], "Sample1CheckBox\tcheck-box\t0\t1\t1\t0\tSample #1");
  EXPECT_EQ(read[Index(P::SampleLengthComboBox)],
            "SampleLengthComboBox\tdrop-down-list\t0\t2\t1\t2\tSample 1,Sample 2,Custom");
  EXPECT_EQ(read[Index(P::VolumeModulationBox)],
            "VolumeModulationBox\tmodulation-list\t0\t1023\t1\t1\t"
            "None,Env1,Env2,Env3,LFO1,LFO2,Noise,Graph,Seq1,SeqEnv");
  EXPECT_EQ(read[Index(P::Oscillator10RadioButton)],
            "Oscillator10RadioButton\tradio-button\t0\t1\t1\t0\t#1&0");
}

}  // namespace
}  // namespace murmitron::test
