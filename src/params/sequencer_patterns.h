// The two sequencer patterns, the pattern the step controls show, and the transfers between the
// step controls and a pattern.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/modulation.h"
#include "params/parameter_store.h"

namespace murmitron {

// Note lists offer "---" (0) and "C-1" .. "C-7" (1..73), as many as the step lists' range.
inline constexpr int32_t kNoteItemCount = Info(ParamId::Note1ComboBox).Max + 1;
inline constexpr int32_t kHighestNote = kNoteItemCount - 1;

using Pattern = std::array<SequencerStep, kPatternSteps>;

struct SequencerPatterns {
  std::array<Pattern, kPatternCount> Patterns{};  // all steps cleared
  int32_t Current = 0;                            // 0 for "Pattern 1", 1 for "Pattern 2"
};

// The text of note list item i ("---", "C-1" .. "C-7"); empty outside the list.
std::string_view NoteItemName(int32_t item);

// The 16 step controls -> the 16 steps of pattern q. A note list without a selection is
// stored as a rest.
void GetSequencerNotes(const ParameterStore& store, SequencerPatterns& patterns, int32_t q);
// The 16 steps of pattern q -> the step controls.
void SetSequencerNotes(ParameterStore& store, const SequencerPatterns& patterns, int32_t q);

}  // namespace murmitron
