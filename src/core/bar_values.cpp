/*
 * Maps between a control's bar position and the text it shows. BarValueText gives a label's own
 * text, or the title, number and unit. PositionFromText reverses this by scanning every position
 * from Min to Max, reading the first number of each shown text and keeping the nearest; the sine
 * frequency bar also takes note names through NoteFromName.
 */
#include "core/bar_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/labels.h"
#include "engine/note_table.h"

namespace murmitron {
namespace {

std::string WithoutTrailingBlanks(std::string text) {
  // npos + 1 wraps to zero, so a text of only blanks becomes empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first number after the title ("Delay: 79.819ms (3.520K)" reads 79.819).
std::optional<double> FirstNumber(std::string_view text) {
  // Only the first colon counts; a text without one is scanned from its start.
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    text.remove_prefix(colon + 1);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    // A minus counts only before a digit, so a dash in a title is skipped, while from_chars then
    // reads "-3.5" whole.
    const bool sign = text[i] == '-' && i + 1 < text.size() &&
                      std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
    if (!digit && !sign) continue;
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (error == std::errc()) return value;
  }
  return std::nullopt;
}

// A typed number alone, blanks and the unit allowed around it ("440", " 12.5 ms").
std::optional<double> TypedNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  // from_chars refuses a leading plus, so one is dropped first; anything after the number, such as
  // a unit, is ignored.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<LabelId> BarLabel(ParamId id) {
  // A linear search over every label: the first label whose control is id wins, and a control
  // without one gets nullopt.
  for (size_t i = 0; i < kLabelCount; ++i) {
    const auto label = static_cast<LabelId>(i);
    if (LabelControl(label) == id) return label;
  }
  return std::nullopt;
}

std::string BarValueText(ParamId id, int32_t position) {
  if (const std::optional<LabelId> label = BarLabel(id)) {
    return WithoutTrailingBlanks(LabelTextAt(*label, position));
  }
  const UnitInfo& unit = Info(UnitOf(id));
  return std::string(TitleOf(id)) + ": " + FormatNumber(unit.Number, position) +
         std::string(unit.Symbol);
}

std::optional<int32_t> NoteFromName(std::string_view name) {
  constexpr std::array<std::string_view, 12> kLetters = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                         "F#", "G-", "G#", "A-", "A#", "B-"};
  constexpr int32_t kNotesPerOctave = 12;
  constexpr int32_t kHighestKey = 127;
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // The shortest name is two letters and one octave digit, as in "C-4".
  if (name.size() < 3) return std::nullopt;
  const std::string letters = {static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))),
                               name[1]};
  const auto found = std::find(kLetters.begin(), kLetters.end(), letters);
  if (found == kLetters.end()) return std::nullopt;
  int32_t octave = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data() + 2, end, octave);
  // The octave must fill the rest, so "C-4x", a negative octave or a missing digit fails.
  if (error != std::errc() || stop != end || octave < 0) return std::nullopt;
  // The key is the letter index plus twelve per octave: "A-4" gives 9 + 48 = 57.
  const auto key = static_cast<int32_t>(found - kLetters.begin()) + kNotesPerOctave * octave;
  if (key > kHighestKey) return std::nullopt;
  return key;
}

std::optional<TypedValue> PositionFromText(ParamId id, std::string_view text) {
  const ParamInfo& info = Info(id);
  std::optional<double> typed;
  if (id == ParamId::SineGeneratorFrequencyBar) {
    // Entry k + 1 of the note table is key k, in the whole hertz the label's note name stands for.
    if (const std::optional<int32_t> key = NoteFromName(text)) typed = NoteFrequency(*key + 1);
  }
  // A text that is no note name, and any text on the other bars, is read as a plain number.
  if (!typed) typed = TypedNumber(text);
  if (!typed) return std::nullopt;
  // The position whose shown value lies nearest; beyond the values the bar shows, its end.
  int32_t best = info.Min;
  double bestDistance = std::numeric_limits<double>::infinity();
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (int32_t p = info.Min; p <= info.Max; ++p) {
    const std::optional<double> shown = FirstNumber(BarValueText(id, p));
    if (!shown) continue;
    lowest = std::min(lowest, *shown);
    highest = std::max(highest, *shown);
    const double distance = std::abs(*shown - *typed);
    if (distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
  }
  // The flag marks a typed value outside the shown range; when no position shows a number, lowest
  // stays infinite and the result is Min, flagged as outside.
  return TypedValue{best, *typed < lowest || *typed > highest};
}

}  // namespace murmitron
