/*
 * Tests the note sequencer: transposing notes, switching between two patterns, and copying the
 * sequence onto the graphic envelope. A note is a list index, one per semitone, where 0 is a rest
 * and 73 is the highest. The shown steps are controls: a pattern switch stores them into the
 * pattern data and shows the other pattern's steps. The fixture counts renders and the envelope
 * curve's OnChange and OnRepaint calls, so each test can check which of these the command caused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "render_counter.h"

namespace murmitron::test {
namespace {

using P = ParamId;

// Note list indices run one per semitone from C1 at 1, so C2 is 13, C5 is 49 and C7 at 73 is the
// top.
constexpr int32_t kRest = 0;
constexpr int32_t kC1 = 1;
constexpr int32_t kCSharp1 = 2;
constexpr int32_t kB1 = 12;
constexpr int32_t kC2 = 13;
constexpr int32_t kC5 = 49;
constexpr int32_t kA6 = 70;
constexpr int32_t kB6 = 72;
constexpr int32_t kC7 = 73;

ParamId NoteList(int32_t step) { return Offset(P::Note1ComboBox, step); }
ParamId PortamentoBox(int32_t step) { return Offset(P::Note1PortamentoCheckBox, step); }

// A started program that counts its renders and the graphic envelope's notifications.
class SequencerTest : public ::testing::Test {
 protected:
  SequencerTest() {
    core_.Start();
    CountRenders(core_, renders_);
    core_.EditCurve(CurveId::kEnvelope).OnChange = [this] { ++curveChanges_; };
    core_.EditCurve(CurveId::kEnvelope).OnRepaint = [this] { ++curveRepaints_; };
  }
  // Sets the first step of the pattern not shown, and shows the first pattern again.
  void SetHiddenFirstNote(int32_t note) {
    core_.Store().UserSet(P::Pattern2RadioButton, 1);
    core_.Store().Set(NoteList(0), note);
    core_.Store().UserSet(P::Pattern1RadioButton, 1);
  }
  // Uses Set rather than UserSet, so filling the steps causes no render.
  void ShowNotes(const std::vector<int32_t>& notes) {
    for (size_t k = 0; k < notes.size(); ++k) core_.Store().Set(NoteList(k), notes[k]);
  }
  std::vector<int32_t> ShownNotes(size_t count) const {
    std::vector<int32_t> notes;
    for (size_t k = 0; k < count; ++k) notes.push_back(core_.ControlValue(NoteList(k)));
    return notes;
  }
  std::vector<GraphPoint> CurvePoints() const {
    const GraphCurve& curve = CoreProbe::Curve(core_, CurveId::kEnvelope);
    return {curve.Points.begin(), curve.Points.begin() + curve.Count};
  }

  MurmitronCore core_;
  int32_t renders_ = 0;
  int32_t curveChanges_ = 0;
  int32_t curveRepaints_ = 0;
};

TEST_F(SequencerTest, TransposingUpKeepsRestsAndStopsAtTheTopNote) {
  ShowNotes({kRest, kC1, kB6, kC7, kA6});
  // B6 + 1 reaches C7, and C7 stays where it is, while rests stay 0.
  core_.Transpose(+1);
  EXPECT_EQ(ShownNotes(5), (std::vector<int32_t>{kRest, kCSharp1, kC7, kC7, kA6 + 1}));
  // A6 + 1 + 12 would be 83, past 73, so it stops at C7.
  core_.Transpose(+12);
  EXPECT_EQ(ShownNotes(5), (std::vector<int32_t>{kRest, kCSharp1 + 12, kC7, kC7, kC7}));
  EXPECT_EQ(renders_, 0);
}

TEST_F(SequencerTest, TransposingDownTurnsNotesBelowTheBottomIntoRests) {
  ShowNotes({kC1, kB1, kC2, kRest});
  // C1 − 1 falls below 1 and becomes a rest.
  core_.Transpose(-1);
  EXPECT_EQ(ShownNotes(4), (std::vector<int32_t>{kRest, kB1 - 1, kC2 - 1, kRest}));
  ShowNotes({kC1, kB1, kC2, kRest});
  // B1 − 12 is 0, a rest, and C2 − 12 is 13 − 12 = 1, which is C1.
  core_.Transpose(-12);
  EXPECT_EQ(ShownNotes(4), (std::vector<int32_t>{kRest, kRest, kC1, kRest}));
  EXPECT_EQ(renders_, 0);
}

TEST_F(SequencerTest, TransposingMovesTheHiddenPatternAndStepsBeyondTheLength) {
  SetHiddenFirstNote(kA6);
  // A list without a selection is stored as a rest.
  core_.Store().Set(NoteList(0), -1);
  core_.Store().Set(NoteList(15), kC5);
  core_.Transpose(+1);
  // The shown steps were stored before the move: the unselected step came in as a rest and stays
  // one, and step 15, past the pattern length, moved from C5 to C5 + 1.
  EXPECT_EQ(CoreProbe::Patterns(core_).Patterns[0][0].Note, kRest);
  EXPECT_EQ(CoreProbe::Patterns(core_).Patterns[0][15].Note, kC5 + 1);
  core_.Store().UserSet(P::Pattern2RadioButton, 1);
  // The hidden pattern moved too, from A6 to A6 + 1.
  EXPECT_EQ(core_.Store().Get(NoteList(0)), kA6 + 1);
  EXPECT_EQ(renders_, 0);
}

TEST_F(SequencerTest, SwitchingPatternsStoresTheShownStepsFirst) {
  ShowNotes({kRest, kRest, kC5});
  core_.Store().UserSet(PortamentoBox(2), 1);
  // Only the user change of the box rendered; the Set calls in ShowNotes did not.
  EXPECT_EQ(renders_, 1);
  core_.Store().UserSet(P::Pattern2RadioButton, 1);
  EXPECT_EQ(CoreProbe::Patterns(core_).Current, 1);
  EXPECT_EQ(core_.Store().Get(NoteList(2)), kRest);
  EXPECT_FALSE(core_.Store().Checked(PortamentoBox(2)));
  core_.Store().UserSet(P::Pattern1RadioButton, 1);
  EXPECT_EQ(core_.Store().Get(NoteList(2)), kC5);
  EXPECT_TRUE(core_.Store().Checked(PortamentoBox(2)));
  // The "P" boxes flipped by the switches did not render.
  EXPECT_EQ(renders_, 1);
}

TEST_F(SequencerTest, ToGraphDrawsLevelsAndSlopes) {
  // Length index 1 gives two steps: A6, then C7 with portamento.
  core_.Store().Set(P::PatternLengthComboBox, 1);
  ShowNotes({kA6, kC7});
  core_.Store().Set(PortamentoBox(1), 1);
  renders_ = 0;
  // Written over positions 0..1024, rescaled to 0..16384 as the curve takes them.
  core_.CopySequenceToGraph();
  // Each step takes half the range. Positions are 16 times the written ones, so 512 becomes 8192.
  EXPECT_EQ(CurvePoints(),
            (std::vector<GraphPoint>{{0, 14080}, {8192, 14080}, {8192, 16736}, {16384, 14080}}));
  // The copy repaints the curve once but raises no OnChange and no render.
  EXPECT_EQ(renders_, 0);
  EXPECT_EQ(curveChanges_, 0);
  EXPECT_EQ(curveRepaints_, 1);
}

TEST_F(SequencerTest, ToGraphRunsThroughBothPatterns) {
  // Index 1 plays both patterns. At the default length each adds one step, so each pattern's C5
  // holds one half of the curve.
  core_.Store().Set(P::NumberOfPatternsComboBox, 1);
  SetHiddenFirstNote(kC5);
  ShowNotes({kC5});
  core_.CopySequenceToGraph();
  EXPECT_EQ(CurvePoints(),
            (std::vector<GraphPoint>{{0, 4192}, {8192, 4192}, {8192, 4192}, {16384, 4192}}));
}

// No step leaves no point, which the curve takes as the flat zero line.
TEST_F(SequencerTest, ToGraphWithoutAnOrderLeavesTheFlatLine) {
  // -1 is a length list with no selection, so no step is written.
  core_.Store().Set(P::PatternLengthComboBox, -1);
  core_.CopySequenceToGraph();
  EXPECT_EQ(CurvePoints(), (std::vector<GraphPoint>{{0, 0}, {16384, 0}}));
  // The flat-line result raises OnChange once, while a copy with steps raised none.
  EXPECT_EQ(curveChanges_, 1);
}

}  // namespace
}  // namespace murmitron::test
