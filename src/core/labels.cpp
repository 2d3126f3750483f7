// The texts of the value labels. Rational values are rounded exactly in integers, so a tie such
// as 6.25 to one decimal always goes away from zero, whatever binary fractions would make of it.
#include "core/labels.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/arith.h"
#include "engine/note_table.h"
#include "engine/sample_buffer.h"

namespace murmitron {
namespace {

// The resonance filter's coefficient for position p is (16 p)^2 / 32768 * 0.0001; the label shows
// the frequency at which that coefficient makes the filter ring at 44100 samples per second.
constexpr int32_t kResonanceStep = 16;
constexpr double kResonanceScale = 32768.0;
constexpr double kResonanceCoefficient = 0.0001;

// The signal generator names the 128 MIDI keys; octave 0 starts at key 0.
constexpr int32_t kNamedNotes = 128;
constexpr int32_t kNotesPerOctave = 12;
constexpr std::array<std::string_view, kNotesPerOctave> kNoteLetters = {
    "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
constexpr int32_t kNoDifference = 2147483647;
constexpr std::string_view kFrequencyPrefix = "Frequency: ";
constexpr std::string_view kFrequencySuffix = ")        ";

int64_t PowerOfTen(int32_t exponent) {
  int64_t power = 1;
  for (int32_t i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// units counts 10^-decimals.
std::string UnitsText(int64_t units, int32_t decimals) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (decimals > 0) {
    const size_t needed = static_cast<size_t>(decimals) + 1;
    if (digits.size() < needed) digits.insert(0, needed - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return units < 0 ? "-" + digits : digits;
}

std::string NumberText(const NumberFormat& number, int32_t p) {
  const int64_t numerator = number.Offset + static_cast<int64_t>(number.Scale) * p;
  switch (number.Kind) {
    case Notation::kNone:
      return {};
    case Notation::kInteger:
      return std::to_string(numerator / number.Divisor);
    case Notation::kFixed:
      return FixedText(numerator, number.Divisor, number.Decimals);
    case Notation::kResonanceHz:
      return FixedText(ResonanceFrequencyHz(p), number.Decimals);
  }
  return {};
}

}  // namespace

std::string FixedText(int64_t numerator, int64_t denominator, int32_t decimals) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const int64_t scaled = std::llabs(numerator) * PowerOfTen(decimals);
  const int64_t divisor = std::llabs(denominator);
  // Adding half the divisor before truncating rounds a tie up, away from zero.
  const int64_t units = (2 * scaled + divisor) / (2 * divisor);
  return UnitsText(negative ? -units : units, decimals);
}

std::string FixedText(double value, int32_t decimals) {
  // std::round takes halves away from zero.
  const double units = std::round(value * static_cast<double>(PowerOfTen(decimals)));
  return UnitsText(static_cast<int64_t>(units), decimals);
}

double ResonanceFrequencyHz(int32_t p) {
  const int64_t step = static_cast<int64_t>(kResonanceStep) * p;
  const double squared = static_cast<double>(step * step);
  return std::sqrt(squared / kResonanceScale * kResonanceCoefficient) * kSampleRate / (2.0 * kPi);
}

std::string FormatLabel(const LabelFormat& format, int32_t p) {
  std::string text(format.Prefix);
  text += NumberText(format.First, p);
  text += format.Infix;
  text += NumberText(format.Second, p);
  text += format.Suffix;
  return text;
}

NearestNote FindNearestNote(int32_t hz) {
  const NoteFrequencyTable& table = GetNoteFrequencyTable();
  NearestNote nearest{0, kNoDifference};
  for (int32_t n = 0; n < kNamedNotes; ++n) {
    const int32_t difference = hz - table[n + 1];
    if (std::abs(difference) < std::abs(nearest.Difference)) nearest = {n, difference};
  }
  return nearest;
}

std::string NoteName(int32_t note) {
  std::string name(kNoteLetters[note % kNotesPerOctave]);
  return name + std::to_string(note / kNotesPerOctave);
}

std::string SineGeneratorFrequencyText(int32_t p) {
  const NearestNote nearest = FindNearestNote(p);
  std::string text(kFrequencyPrefix);
  text += std::to_string(p) + "Hz (" + NoteName(nearest.Note);
  if (nearest.Difference >= 0) text += "+";
  text += std::to_string(nearest.Difference);
  text += kFrequencySuffix;
  return text;
}

std::string PlaybackRateNote(int32_t rate) {
  if (rate == kSampleRate || rate <= 0) return "";
  const double semitones = 12.0 * std::log2(static_cast<double>(kSampleRate) / rate);
  const double octaves = semitones / kNotesPerOctave;
  constexpr double kWhole = 0.005;  // closer than this to whole octaves says them in words
  constexpr std::array<std::string_view, 6> kOctaveWords = {
      "", "an octave", "two octaves", "three octaves", "four octaves", "five octaves"};
  std::string how;
  const long whole = std::lround(octaves);
  if (std::abs(octaves - static_cast<double>(whole)) < kWhole && whole >= 1 &&
      whole < static_cast<long>(kOctaveWords.size())) {
    how = kOctaveWords[static_cast<size_t>(whole)];
  } else {
    how = FixedText(std::abs(semitones), 1);
    how = how == "0.0" ? "less than a tenth of a semitone" : how + " semitones";
  }
  return "Playing at " + std::to_string(rate) + " Hz: " + how +
         (semitones > 0 ? " below" : " above") + " the saved sound";
}

}  // namespace murmitron
