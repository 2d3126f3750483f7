/*
 * Tests how SequencerPatterns meets the parameter store. NoteItemName names the note list items.
 * SetSequencerNotes shows one pattern's 16 steps in the note lists and the portamento and sustain
 * boxes, and GetSequencerNotes reads them back into that pattern. The fixture records the id of
 * every control whose handler the store runs. A note outside the list shows as no selection (-1)
 * and is read back as rest 0.
 */
#include "params/sequencer_patterns.h"

#include <gtest/gtest.h>

#include <vector>

namespace murmitron {
namespace {

// The controls of step k follow each other in id order, starting with the step-1 id.
ParamId NoteList(int32_t k) { return Offset(ParamId::Note1ComboBox, k); }
ParamId PortamentoBox(int32_t k) { return Offset(ParamId::Note1PortamentoCheckBox, k); }
ParamId SustainBox(int32_t k) { return Offset(ParamId::Note1SustainCheckBox, k); }

class SequencerPatternsTest : public ::testing::Test {
 protected:
  SequencerPatternsTest() {
    store.SetHandler([this](ParamId id) { handled.push_back(id); });
  }

  ParameterStore store;
  SequencerPatterns patterns;
  std::vector<ParamId> handled;
};

TEST(NoteItemNameTest, NamesTheNoteListItems) {
  const struct {
    int32_t Item;
    std::string_view Name;
  } kCases[] = {
      {0, "---"},  {1, "C-1"},  {2, "C#1"},  {12, "B-1"}, {13, "C-2"}, {49, "C-5"},
      {70, "A-6"}, {72, "B-6"}, {73, "C-7"}, {74, ""},    {-1, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(NoteItemName(c.Item), c.Name) << "item " << c.Item;

  const auto items = GroupItems(ParamGroup::kItemsNotes);
  ASSERT_EQ(static_cast<int32_t>(items.size()), kNoteItemCount);
  // The same data pointer shows that the names are taken from the group's item list.
  EXPECT_EQ(NoteItemName(40).data(), items[40].data())
      << "the lists and the names share one source";
}

TEST_F(SequencerPatternsTest, StepsShowInTheirListsAndBoxes) {
  const int32_t kNotes[] = {0, 1, 70, 73};
  for (int32_t k = 0; k < 4; ++k) patterns.Patterns[1][k].Note = kNotes[k];
  patterns.Patterns[1][2].Portamento = 1;
  // A sustain value of 5 still checks the box.
  patterns.Patterns[1][15].Sustain = 5;
  SetSequencerNotes(store, patterns, 1);

  const std::string_view kShown[] = {"---", "C-1", "A-6", "C-7"};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(NoteItemName(store.Get(NoteList(k))), kShown[k]);
  EXPECT_TRUE(store.Checked(PortamentoBox(2)));
  EXPECT_TRUE(store.Checked(SustainBox(15)));
  EXPECT_EQ(handled, (std::vector<ParamId>{PortamentoBox(2), SustainBox(15)}))
      << "note lists run nothing; boxes run their handler only when they change";

  handled.clear();
  // Showing the same pattern again changes nothing, so no handler runs.
  SetSequencerNotes(store, patterns, 1);
  EXPECT_TRUE(handled.empty());
}

TEST_F(SequencerPatternsTest, ShowingAndStoringKeepsEveryListedNote) {
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    // k * 73 / 15 spreads the notes from 0 at step 0 to 73 at step 15, e.g. 4 at step 1.
    patterns.Patterns[0][k] = {k * 73 / 15, static_cast<uint8_t>(k % 2),
                               static_cast<uint8_t>(k % 3 == 0)};
  }
  const Pattern shown = patterns.Patterns[0];
  SetSequencerNotes(store, patterns, 0);
  // The pattern is cleared so that every value must come back from the store.
  patterns.Patterns[0] = {};
  GetSequencerNotes(store, patterns, 0);
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    EXPECT_EQ(patterns.Patterns[0][k].Note, shown[k].Note) << "step " << k;
    EXPECT_EQ(patterns.Patterns[0][k].Portamento, shown[k].Portamento) << "step " << k;
    EXPECT_EQ(patterns.Patterns[0][k].Sustain, shown[k].Sustain) << "step " << k;
  }
  // Reading pattern 0 leaves pattern 1 untouched.
  for (const SequencerStep& step : patterns.Patterns[1]) EXPECT_EQ(step.Note, 0) << "other pattern";
}

TEST_F(SequencerPatternsTest, ANoteOutsideTheListShowsNothingAndIsStoredAsARest) {
  patterns.Patterns[0][3].Note = 80;  // transposed past "C-7"
  patterns.Patterns[0][4].Note = -1;
  SetSequencerNotes(store, patterns, 0);
  EXPECT_EQ(store.Get(NoteList(3)), -1);
  EXPECT_EQ(store.Get(NoteList(4)), -1);

  GetSequencerNotes(store, patterns, 0);
  EXPECT_EQ(patterns.Patterns[0][3].Note, 0);
  EXPECT_EQ(patterns.Patterns[0][4].Note, 0);
}

TEST_F(SequencerPatternsTest, ListsNeverShownAreStoredAsRests) {
  // Created without a selection, before start-up shows the first pattern.
  ASSERT_EQ(store.Get(NoteList(0)), -1);
  patterns.Patterns[1][0].Note = 12;
  // A list that has never been shown has no selection, so the step it reads into becomes a rest.
  GetSequencerNotes(store, patterns, 1);
  EXPECT_EQ(patterns.Patterns[1][0].Note, 0);
}

}  // namespace
}  // namespace murmitron
