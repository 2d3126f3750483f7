/*
 * Checks the note frequency table. Index 70 is 440 Hz and each 12 indexes double the frequency.
 * Entries never fall, and one table object is shared. NoteFrequency clamps indexes below 0 to
 * entry 0 and indexes past the top to entry 129.
 */
#include "engine/note_table.h"

#include <gtest/gtest.h>

namespace murmitron {
namespace {

TEST(NoteTableTest, EqualTemperedEntries) {
  const NoteFrequencyTable& t = GetNoteFrequencyTable();
  struct Case {
    int index, hz;
  };
  const Case cases[] = {{0, 0},    {1, 8},    {13, 16},   {46, 110},   {58, 220},
                        {70, 440}, {82, 880}, {94, 1760}, {129, 13291}};
  for (const Case& c : cases) EXPECT_EQ(t[c.index], c.hz) << "entry " << c.index;
  for (int k = 2; k < kNoteTableSize; ++k) EXPECT_GE(t[k], t[k - 1]);
  EXPECT_EQ(&GetNoteFrequencyTable(), &t) << "built once";
}

TEST(NoteTableTest, IndexesOutsideTheTableStayInside) {
  EXPECT_EQ(NoteFrequency(70), 440);
  EXPECT_EQ(NoteFrequency(130), 13291);
  EXPECT_EQ(NoteFrequency(100000), 13291);
  EXPECT_EQ(NoteFrequency(-3), 0);
}

}  // namespace
}  // namespace murmitron
