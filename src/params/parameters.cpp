/*
 * Gives the parameter table its readable side: the item texts of the lists, lookup of a control by
 * name, and the text of a value. FormatValue chooses by the control's unit. It gives on/off words,
 * one item's text, the '+'-joined names of a bit set, or otherwise the unit's NumberFormat
 * followed by its symbol. The note items are built once at run time, and the other item lists are
 * constant arrays.
 */
#include "params/parameters.h"

#include <string>

namespace murmitron {
namespace {

constexpr std::array<std::string_view, 10> kWordingA = {"None", "Env1",  "Env2",  "Env3", "LFO1",
                                                        "LFO2", "Noise", "Graph", "Seq1", "SeqEnv"};
constexpr std::array<std::string_view, 10> kWordingB = {"None", "Env1",  "Env2",  "Env3", "LFO1",
                                                        "LFO2", "Noise", "Graph", "Seq",  "SEnv"};
constexpr std::array<std::string_view, 3> kSampleLengthItems = {"Sample 1", "Sample 2", "Custom"};
constexpr std::array<std::string_view, 16> kPatternLengthItems = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
constexpr std::array<std::string_view, 2> kPatternCountItems = {"1", "2"};

// "---", then "C-1" .. "B-6" twelve to an octave, then "C-7": one item for every index the
// step lists can select, so the table's range of those lists sets the count.
constexpr int32_t kNoteItems = Info(ParamId::Note1ComboBox).Max + 1;
constexpr std::array<std::string_view, 12> kNoteLetters = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                           "F#", "G-", "G#", "A-", "A#", "B-"};
constexpr int32_t kNotesPerOctave = static_cast<int32_t>(kNoteLetters.size());

struct NoteItems {
  std::array<std::string, kNoteItems> Texts;
  std::array<std::string_view, kNoteItems> Views;
  NoteItems() {
    Texts[0] = "---";
    for (int32_t i = 1; i < kNoteItems; ++i) {
      // Index 0 is the "---" entry, so note n = i - 1 takes its letter from n mod 12 and its
      // octave from n / 12 + 1. For example, i = 1 gives "C-1" and i = 13 gives "C-2".
      const int32_t n = i - 1;
      Texts[i] =
          std::string(kNoteLetters[n % kNotesPerOctave]) + std::to_string(n / kNotesPerOctave + 1);
    }
    // Views refer into this object's own Texts, so a copy would point at the original's strings.
    // GroupItems keeps a single static instance so that the spans it returns stay valid.
    for (int32_t i = 0; i < kNoteItems; ++i) Views[i] = Texts[i];
  }
};

}  // namespace

std::optional<ParamId> FindParam(std::string_view name) {
  for (int32_t i = 0; i < kParamCount; ++i) {
    // Matches the enum identifier as the table stringises it, e.g. "Env1AttackBar". The first
    // match wins, and an unknown name gives nullopt.
    if (kParamInfo[i].Name == name) return static_cast<ParamId>(i);
  }
  return std::nullopt;
}

std::string FormatValue(ParamId id, int32_t value) {
  const ParamInfo& info = Info(id);
  switch (info.Unit) {
    case ParamUnit::kOnOff:
    case ParamUnit::kChoice:
      return value != 0 ? "on" : "off";
    case ParamUnit::kItem: {
      const auto items = GroupItems(info.Group);
      // A list's -1 for no selection, or any index past the end of the list, reads "none".
      if (value < 0 || static_cast<size_t>(value) >= items.size()) return "none";
      return std::string(items[static_cast<size_t>(value)]);
    }
    case ParamUnit::kSources: {
      const auto items = GroupItems(info.Group);
      std::string text;
      for (size_t i = 0; i < items.size(); ++i) {
        // Bit i selects item i, and the items are joined with '+'. For example, 34 (bits 1 and 5)
        // in a kWordingA list reads "Env1+LFO2". Bits past the items are ignored, and 0 gives an
        // empty text.
        if ((value & (1 << i)) == 0) continue;
        if (!text.empty()) text += '+';
        text += items[i];
      }
      return text;
    }
    default: {
      const UnitInfo& unit = Info(info.Unit);
      // For kPercentOf256 and 128, FixedText rounds 12800/256 to one place as 50.0, giving
      // "50.0%".
      return FormatNumber(unit.Number, value) + std::string(unit.Symbol);
    }
  }
}

std::span<const std::string_view> GroupItems(ParamGroup group) {
  // Built on the first call and kept for the rest of the program.
  static const NoteItems notes;
  switch (group) {
    case ParamGroup::kWordingA:
      return kWordingA;
    case ParamGroup::kWordingB:
      return kWordingB;
    case ParamGroup::kItemsSampleLength:
      return kSampleLengthItems;
    case ParamGroup::kItemsNotes:
      return notes.Views;
    case ParamGroup::kItemsPatternLength:
      return kPatternLengthItems;
    case ParamGroup::kItemsPatternCount:
      return kPatternCountItems;
    // Radio groups and kNoGroup have no items, so they get an empty span.
    default:
      return {};
  }
}

}  // namespace murmitron
