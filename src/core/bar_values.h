// A bar's value as people read and type it: in the unit its value label shows, or, for a bar
// without a label, in the unit the parameter table gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/murmitron_core.h"

namespace murmitron {

// The value label that shows the bar's value, if it has one.
std::optional<LabelId> BarLabel(ParamId id);

// What the bar's value reads: its label's text at the position without the trailing blanks
// ("Attack: 50.0%"), or the bar's title and its value in its unit ("Main volume: 100.0%").
std::string BarValueText(ParamId id, int32_t position);

// The position a typed value stands for: a number in the unit BarValueText shows (for the
// oscillator frequency also a note as the labels spell notes, "A-5" for 440 Hz). The nearest
// position, held to the bar's range; nothing when the text is no value at all.
struct TypedValue {
  int32_t Position = 0;
  bool Clamped = false;  // the value lay beyond the bar's range
};
std::optional<TypedValue> PositionFromText(ParamId id, std::string_view text);

// The MIDI key a note name spells ("C-0" is 0, "A-5" is 69, "C#5" is 61), as the labels spell
// notes; case does not matter.
std::optional<int32_t> NoteFromName(std::string_view name);

}  // namespace murmitron
