/*
 * Builds the note table once by repeated multiplication by the semitone ratio, rounding each entry
 * to whole hertz, and maps a frequency to its nearest MIDI key and cent offset.
 */
#include "engine/note_table.h"

#include <cmath>

#include "engine/arith.h"

namespace murmitron {
namespace {

// The lowest entry's frequency before the first step, and the equal-tempered semitone ratio.
constexpr double kBaseFrequency = 7.7175;
constexpr double kSemitone = 1.059463;

NoteFrequencyTable BuildNoteFrequencyTable() {
  NoteFrequencyTable table{};
  double x = kBaseFrequency;
  // Entry 0 keeps its zero from value-initialisation, so the rest is silent; only the printed
  // entries are rounded, never the running product.
  for (int32_t k = 1; k < kNoteTableSize; ++k) {
    x *= kSemitone;
    table[k] = static_cast<int16_t>(RoundToInt(x));
  }
  return table;
}

}  // namespace

const NoteFrequencyTable& GetNoteFrequencyTable() {
  // A function-local static is built on the first call only, with thread-safe initialisation.
  static const NoteFrequencyTable table = BuildNoteFrequencyTable();
  return table;
}

RootNote RootNoteOf(double hertz) {
  constexpr double kA4 = 440.0;
  constexpr int32_t kA4Key = 69;
  constexpr double kSemitonesPerOctave = 12.0;
  constexpr double kCentsPerSemitone = 100.0;
  constexpr int32_t kHighestKey = 127;
  // The negated test also rejects NaN, which compares false.
  if (!(hertz > 0)) return kNoPitch;
  const double semitones = kA4Key + kSemitonesPerOctave * std::log2(hertz / kA4);
  const double nearest = std::round(semitones);
  if (nearest < 0) return {0, 0};
  if (nearest > kHighestKey) return {kHighestKey, 0};
  // For example, 450 Hz lies 0.389 semitones above key 69, giving key 69 and about 38.9 cents.
  return {static_cast<int32_t>(nearest), (semitones - nearest) * kCentsPerSemitone};
}

int32_t NoteFrequency(int32_t noteIndex) {
  return GetNoteFrequencyTable()[Limit(noteIndex, 0, kNoteTableSize - 1)];
}

}  // namespace murmitron
