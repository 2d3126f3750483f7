#include "engine/note_table.h"

#include "engine/arith.h"

namespace murmitron {
namespace {

// The lowest entry's frequency before the first step, and the equal-tempered semitone ratio.
constexpr double kBaseFrequency = 7.7175;
constexpr double kSemitone = 1.059463;

NoteFrequencyTable BuildNoteFrequencyTable() {
  NoteFrequencyTable table{};
  double x = kBaseFrequency;
  for (int32_t k = 1; k < kNoteTableSize; ++k) {
    x *= kSemitone;
    table[k] = static_cast<int16_t>(RoundToInt(x));
  }
  return table;
}

}  // namespace

const NoteFrequencyTable& GetNoteFrequencyTable() {
  static const NoteFrequencyTable table = BuildNoteFrequencyTable();
  return table;
}

int32_t NoteFrequency(int32_t noteIndex) {
  return GetNoteFrequencyTable()[Limit(noteIndex, 0, kNoteTableSize - 1)];
}

}  // namespace murmitron
