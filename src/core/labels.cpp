// The texts of the value labels.
#include "core/labels.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/note_table.h"

namespace murmitron {
namespace {

// The signal generator names the 128 MIDI keys; octave 0 starts at key 0.
constexpr int32_t kNamedNotes = 128;
constexpr int32_t kNotesPerOctave = 12;
constexpr std::array<std::string_view, kNotesPerOctave> kNoteLetters = {
    "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
constexpr int32_t kNoDifference = 2147483647;
constexpr std::string_view kFrequencyPrefix = "Frequency: ";
constexpr std::string_view kFrequencySuffix = ")        ";

}  // namespace

// Both numbers take the same position p, so a two-number format such as the cross-fader's shows
// one position in two ways.
std::string FormatLabel(const LabelFormat& format, int32_t p) {
  std::string text(format.Prefix);
  text += FormatNumber(format.First, p);
  text += format.Infix;
  text += FormatNumber(format.Second, p);
  text += format.Suffix;
  return text;
}

std::array<std::string, kLabelCount> InitialLabels() {
  std::array<std::string, kLabelCount> labels;
  for (int32_t i = 0; i < kLabelCount; ++i) labels[i] = kLabelInfo[i].InitialCaption;
  return labels;
}

// Table entry 0 is not a key, so key n is read at entry n + 1. The strict comparison keeps the
// lower note on a tie.
NearestNote FindNearestNote(int32_t hz) {
  const NoteFrequencyTable& table = GetNoteFrequencyTable();
  NearestNote nearest{0, kNoDifference};
  for (int32_t n = 0; n < kNamedNotes; ++n) {
    const int32_t difference = hz - table[n + 1];
    if (std::abs(difference) < std::abs(nearest.Difference)) nearest = {n, difference};
  }
  return nearest;
}

// The octave is note / 12 and the letters come from note % 12. For example, note 69 gives letters
// 9 ("A-") and octave 5, so "A-5".
std::string NoteName(int32_t note) {
  std::string name(kNoteLetters[note % kNotesPerOctave]);
  return name + std::to_string(note / kNotesPerOctave);
}

std::string SineGeneratorFrequencyText(int32_t p) {
  const NearestNote nearest = FindNearestNote(p);
  std::string text(kFrequencyPrefix);
  text += std::to_string(p) + "Hz (" + NoteName(nearest.Note);
  // A zero or positive difference gets an explicit "+", while a negative one already carries its
  // minus from std::to_string.
  if (nearest.Difference >= 0) text += "+";
  text += std::to_string(nearest.Difference);
  text += kFrequencySuffix;
  return text;
}

std::string PlaybackRateNote(int32_t rate) {
  // A non-positive rate returns empty before the division and log2 below can run.
  if (rate == kSampleRate || rate <= 0) return "";
  // A rate below kSampleRate gives positive semitones, which means "below". A ratio of 2 gives 12
  // semitones, 1 octave, and "an octave below".
  const double semitones = 12.0 * std::log2(static_cast<double>(kSampleRate) / rate);
  const double octaves = semitones / kNotesPerOctave;
  constexpr double kWhole = 0.005;  // closer than this to whole octaves says them in words
  constexpr std::array<std::string_view, 6> kOctaveWords = {
      "", "an octave", "two octaves", "three octaves", "four octaves", "five octaves"};
  std::string how;
  // Words are used only for 1 to 5 whole octaves within kWhole. Anything else, including 6 or more
  // octaves, is given in semitones.
  const long whole = std::lround(octaves);
  if (std::abs(octaves - static_cast<double>(whole)) < kWhole && whole >= 1 &&
      whole < static_cast<long>(kOctaveWords.size())) {
    how = kOctaveWords[static_cast<size_t>(whole)];
  } else {
    // The absolute value is printed, and the direction word comes from the sign.
    how = FixedText(std::abs(semitones), 1);
    how = how == "0.0" ? "less than a tenth of a semitone" : how + " semitones";
  }
  return "Playing at " + std::to_string(rate) + " Hz: " + how +
         (semitones > 0 ? " below" : " above") + " the saved sound";
}

}  // namespace murmitron
