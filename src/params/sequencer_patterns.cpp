#include "params/sequencer_patterns.h"

namespace murmitron {
namespace {

// Each family of step controls is contiguous in the table, so step K's control is the first
// plus K - 1.
static_assert(Offset(ParamId::Note1ComboBox, kPatternSteps - 1) == ParamId::Note16ComboBox);
static_assert(Offset(ParamId::Note1PortamentoCheckBox, kPatternSteps - 1) ==
              ParamId::Note16PortamentoCheckBox);
static_assert(Offset(ParamId::Note1SustainCheckBox, kPatternSteps - 1) ==
              ParamId::Note16SustainCheckBox);

ParamId NoteList(int32_t k) { return Offset(ParamId::Note1ComboBox, k); }
ParamId PortamentoBox(int32_t k) { return Offset(ParamId::Note1PortamentoCheckBox, k); }
ParamId SustainBox(int32_t k) { return Offset(ParamId::Note1SustainCheckBox, k); }

bool ValidPattern(int32_t q) { return q >= 0 && q < kPatternCount; }

}  // namespace

std::string_view NoteItemName(int32_t item) {
  const std::span<const std::string_view> items = GroupItems(ParamGroup::kItemsNotes);
  if (item < 0 || item >= static_cast<int32_t>(items.size())) return {};
  return items[item];
}

void GetSequencerNotes(const ParameterStore& store, SequencerPatterns& patterns, int32_t q) {
  if (!ValidPattern(q)) return;
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    SequencerStep& step = patterns.Patterns[q][k];
    const int32_t note = store.Get(NoteList(k));
    // A list without a selection plays nothing rather than handing -1 to the note table.
    step.Note = note < 0 ? 0 : note;
    step.Portamento = store.Checked(PortamentoBox(k)) ? 1 : 0;
    step.Sustain = store.Checked(SustainBox(k)) ? 1 : 0;
  }
}

void SetSequencerNotes(ParameterStore& store, const SequencerPatterns& patterns, int32_t q) {
  if (!ValidPattern(q)) return;
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    const SequencerStep& step = patterns.Patterns[q][k];
    store.Set(NoteList(k), step.Note);
    store.Set(PortamentoBox(k), step.Portamento);
    store.Set(SustainBox(k), step.Sustain);
  }
}

}  // namespace murmitron
