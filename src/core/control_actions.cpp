/*
 * Reads control changes and button presses from text and makes them on the core. ReadActionScript
 * splits text into lines and words, ReadLine picks set or press, and SetTo checks a spelled value
 * against its control's kind and range. PerformAction replays each action through kButtons, the
 * byte-swap command or the store. ControlsAsActions writes the current controls as a script in the
 * same form.
 */
#include "core/control_actions.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/modulation.h"

namespace murmitron {
namespace {

// One pressable command: the name a script uses and a captureless function run on the core. Its
// index in kButtons is the ControlAction::Button value.
struct Button {
  std::string_view Name;
  void (*Press)(MurmitronCore&);
};

// The buttons by the names the window gives them; a curve editor's by its editor's name too.
// clang-format off
constexpr Button kButtons[] = {
  {"SequencerPlus1Button",   [](MurmitronCore& core) { core.Transpose(1); }},
  {"SequencerMinus1Button",  [](MurmitronCore& core) { core.Transpose(-1); }},
  {"SequencerPlus12Button",  [](MurmitronCore& core) { core.Transpose(12); }},
  {"SequencerMinus12Button", [](MurmitronCore& core) { core.Transpose(-12); }},
  {"ToGraphButton",          [](MurmitronCore& core) { core.CopySequenceToGraph(); }},
  {"RegenerateButton",       [](MurmitronCore& core) { core.RenderAll(); }},
  {"WaveFormGraphBox.ResetButton",   [](MurmitronCore& core) { core.EditCurve(CurveId::kWaveForm).Reset(); }},
  {"WaveFormGraphBox.InvertButton",  [](MurmitronCore& core) { core.EditCurve(CurveId::kWaveForm).Invert(); }},
  {"WaveFormGraphBox.ReverseButton", [](MurmitronCore& core) { core.EditCurve(CurveId::kWaveForm).Reverse(); }},
  {"EnvelopeGraphBox.ResetButton",   [](MurmitronCore& core) { core.EditCurve(CurveId::kEnvelope).Reset(); }},
  {"EnvelopeGraphBox.InvertButton",  [](MurmitronCore& core) { core.EditCurve(CurveId::kEnvelope).Invert(); }},
  {"EnvelopeGraphBox.ReverseButton", [](MurmitronCore& core) { core.EditCurve(CurveId::kEnvelope).Reverse(); }},
};
// clang-format on

constexpr std::array<std::string_view, std::size(kButtons)> kButtonNames = [] {
  // Built at compile time so that ButtonNames can return a span over a static array; entry i names
  // the same button as kButtons[i].
  std::array<std::string_view, std::size(kButtons)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kButtons[i].Name;
  return names;
}();

// A byte-swap mark changes only through its menu command, which swaps the slot and flips it.
void SetByteSwapMark(MurmitronCore& core, ParamId mark, int32_t value) {
  // Each command flips the mark, so asking for the value it already has runs nothing. Any mark
  // other than Byteswapsample1 swaps slot 2.
  if (core.Store().Get(mark) == value) return;
  core.ByteSwapSample(mark == ParamId::Byteswapsample1 ? kSlot1 : kSlot2);
}

ReadAction Refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

// A whole number in writing, whether or not it fits a control's values.
bool LooksWhole(std::string_view text) {
  // At most one leading minus, and "-" alone is not whole. A number too large for int32_t still
  // passes, so SetTo can report "99999999999" as out of range rather than as no number.
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string RangeText(int32_t first, int32_t last) {
  return std::to_string(first) + ".." + std::to_string(last);
}

// The value a control takes in the store, or the problem.
ReadAction SetTo(ParamId id, std::string_view spelled) {
  const ParamInfo& info = Info(id);
  const std::string name(info.Name);
  const std::string value = ShownInMessage(spelled);
  if (info.Kind == ParamKind::kModList) {
    // Nothing at all is the selection a user leaves by deselecting every item.
    if (spelled.empty()) return {ControlAction{.Control = id, .Value = 0}, ""};
    // Duplicates OR together harmlessly: "0,2,2" sets bits 1 and 4, value 5. An empty item, as in
    // "1,", fails the whole list.
    const auto items = ReadNumberList(spelled, 0, kModulationSourceCount - 1);
    if (!items) {
      return Refused("value " + value + " of " + name + " is not a comma list of items " +
                     RangeText(0, kModulationSourceCount - 1));
    }
    int32_t bits = 0;
    for (int32_t item : *items) bits |= 1 << item;
    return {ControlAction{.Control = id, .Value = bits}, ""};
  }
  const std::optional<int32_t> number = ReadNumber(spelled);
  // ReadNumber fails both for non-numbers and for int32_t overflow; LooksWhole picks out the
  // overflow so it gets the range message.
  if (!number && LooksWhole(spelled)) {
    return Refused("value " + value + " of " + name + " is outside " +
                   RangeText(info.Min, info.Max));
  }
  if (!number) return Refused("value " + value + " of " + name + " is not a whole number");
  // A click checks a radio button; nothing the user does unchecks one.
  if (info.Kind == ParamKind::kRadioButton && *number != 1) {
    // This is checked before the range, so a 0 is refused here even where the range allows it.
    return Refused(name + " takes only 1, a click");
  }
  if (*number < info.Min || *number > info.Max) {
    return Refused("value " + value + " of " + name + " is outside " +
                   RangeText(info.Min, info.Max));
  }
  return {ControlAction{.Control = id, .Value = *number}, ""};
}

// The most of a name or value a message repeats.
constexpr size_t kLongestEcho = 64;

constexpr char kBlanks[] = " \t\r\v\f";

// The words of one line up to its comment.
std::vector<std::string_view> Words(std::string_view line) {
  // Text from the first '#' on is dropped before splitting, so a line holding only a comment gives
  // no words.
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  // Carriage return is among the blanks, so CRLF lines read like LF ones, and runs of blanks yield
  // no empty words.
  size_t at = line.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

ReadAction ReadLine(const std::vector<std::string_view>& words) {
  if (words.size() == 3 && words[0] == "set") return ReadSetAction(words[1], words[2]);
  // "set NAME" with no value: a modulation list with no item selected.
  if (words.size() == 2 && words[0] == "set") return ReadSetAction(words[1], "");
  if (words.size() == 2 && words[0] == "press") return ReadPressAction(words[1]);
  return Refused("expected \"set NAME VALUE\", \"set NAME\" or \"press NAME\"");
}

}  // namespace

std::string ShownInMessage(std::string_view text) {
  // Only the first kLongestEcho bytes are looked at. Bytes 0x00 to 0x1F and 0x7F become lowercase
  // hex escapes, a tab as \x09. Bytes from 0x80 up pass unchanged, so multibyte UTF-8 is kept as
  // it is.
  constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : text.substr(0, kLongestEcho)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xf];
    } else {
      shown += c;
    }
  }
  if (text.size() > kLongestEcho) shown += "...";
  return shown;
}

std::optional<int32_t> ReadNumber(std::string_view text) {
  int32_t number = 0;
  const char* end = text.data() + text.size();
  // from_chars reads base 10 with no leading blanks or plus sign. Overflow gives
  // result_out_of_range, and trailing characters leave stop short of end; both are refused.
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return number;
}

std::optional<std::vector<int32_t>> ReadNumberList(std::string_view text, int32_t first,
                                                   int32_t last) {
  std::vector<int32_t> numbers;
  // Each comma-separated piece must be a number within first..last. With range 0..7, "3,5" gives
  // {3, 5}, while "" and "3,,5" give nothing, since an empty piece is no number.
  while (true) {
    const size_t comma = text.find(',');
    const std::optional<int32_t> number = ReadNumber(text.substr(0, comma));
    if (!number || *number < first || *number > last) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

ReadAction ReadSetAction(std::string_view name, std::string_view value) {
  const std::optional<ParamId> id = FindParam(name);
  if (!id) return Refused("unknown control " + ShownInMessage(name));
  if (!UserSettable(*id)) return Refused(std::string(name) + " cannot be set");
  return SetTo(*id, value);
}

ReadAction ReadPressAction(std::string_view name) {
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    if (kButtons[i].Name == name) {
      return {ControlAction{.What = ControlAction::Kind::kPress, .Button = static_cast<int32_t>(i)},
              ""};
    }
  }
  return Refused("unknown button " + ShownInMessage(name));
}

ReadScript ReadActionScript(std::string_view text) {
  ReadScript script;
  // Blank and comment lines are counted too, so a problem's number matches the line in the text. A
  // final newline ends the loop without an extra empty line.
  for (int32_t line = 1; !text.empty(); ++line) {
    const size_t end = text.find('\n');
    const std::vector<std::string_view> words = Words(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (words.empty()) continue;
    ReadAction read = ReadLine(words);
    // The first refused line drops every action read so far, so a caller never performs part of a
    // script.
    if (!read.Action) {
      script.Problem = "line " + std::to_string(line) + ": " + read.Problem;
      script.Actions.clear();
      return script;
    }
    script.Actions.push_back(*read.Action);
  }
  return script;
}

std::span<const std::string_view> ButtonNames() { return kButtonNames; }

std::string ControlsAsActions(const MurmitronCore& core) {
  // The choice of oscillator and pattern decides what the editing controls show: it comes
  // first, so that the controls after it land where they were read.
  const auto selects = [](ParamId id) {
    const ParamGroup group = Info(id).Group;
    return group == ParamGroup::kRadioOscillatorChoice || group == ParamGroup::kRadioPatternChoice;
  };
  std::string selections, settings;
  // Within each part the order is table order; building two strings and joining them puts the
  // choices first without sorting.
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    const ParamInfo& info = Info(id);
    if (!UserSettable(id)) continue;
    // A click can only check a radio button: the checked one says the group's state.
    if (info.Kind == ParamKind::kRadioButton && core.ControlValue(id) == 0) continue;
    std::string value;
    if (info.Kind == ParamKind::kModList) {
      for (int32_t item = 0; item < kModulationSourceCount; ++item) {
        // Bit i stands for item i, so a value of 5 writes "0,2". A value of 0 leaves value empty
        // and writes "set NAME", which ReadLine reads back as no selection.
        if ((core.ControlValue(id) >> item & 1) == 0) continue;
        if (!value.empty()) value += ',';
        value += std::to_string(item);
      }
    } else {
      value = std::to_string(core.ControlValue(id));
    }
    std::string line = "set " + std::string(info.Name);
    if (!value.empty()) line += " " + value;
    (selects(id) ? selections : settings) += line + '\n';
  }
  return selections + settings;
}

void PerformAction(MurmitronCore& core, const ControlAction& action) {
  if (action.What == ControlAction::Kind::kPress) {
    kButtons[action.Button].Press(core);
  } else if (Info(action.Control).Kind == ParamKind::kMenuMark) {
    // Marks go through the swap command rather than the store, so the sample slot changes along
    // with its mark.
    SetByteSwapMark(core, action.Control, action.Value);
  } else {
    core.Store().UserSet(action.Control, action.Value);
  }
}

void PerformActionsThenRender(MurmitronCore& core, const ControlActions& actions) {
  // An empty list leaves Auto Render as it was. Otherwise Auto Render ends switched on, whatever
  // it was before.
  if (actions.empty()) return;
  // With the box off, Render only redraws the waveform on each change unless a press forces a
  // render, as RegenerateButton does.
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
  for (const ControlAction& action : actions) PerformAction(core, action);
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 1);
}

}  // namespace murmitron
