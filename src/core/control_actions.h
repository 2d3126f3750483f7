// Changes of controls and presses of buttons, named as the window names them: read from text and
// checked as a whole before any of them is made, then made as the user makes them. Variations of
// a sound come from a list of these.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/murmitron_core.h"

namespace murmitron {

struct ControlAction {
  enum class Kind : uint8_t { kSet, kPress };
  Kind What = Kind::kSet;
  ParamId Control = ParamId::SamplesVolumeBar;  // kSet: the control
  int32_t Value = 0;                            // kSet: the value as the store holds it
  int32_t Button = 0;                           // kPress: the button's place in ButtonNames()

  bool operator==(const ControlAction&) const = default;
};
using ControlActions = std::vector<ControlAction>;

// An action read from text, or the problem with it in words that name the culprit.
struct ReadAction {
  std::optional<ControlAction> Action;
  std::string Problem;
};

// A control set to a value as spelled: a scroll bar's position within its range, 0 or 1 for a
// check box or a byte-swap mark (its menu command runs when the mark changes), 1 for a radio
// button (the user's click), a drop-down list's item index, or a modulation list's selection as
// a comma list of item indices (empty: none). Controls that only show a state (the lamps, the
// progress bar) and "Auto Render", which belongs to the flow around the changes, are refused.
ReadAction ReadSetAction(std::string_view name, std::string_view value);
// A button by its name; the curve editors' buttons as "WaveFormGraphBox.ResetButton".
ReadAction ReadPressAction(std::string_view name);

// A script: one action a line, "set NAME VALUE", "set NAME" (a modulation list with nothing
// selected) or "press NAME"; blank lines are skipped and
// "#" starts a comment that runs to the end of its line. The problem names the line.
struct ReadScript {
  ControlActions Actions;
  std::string Problem;
};
ReadScript ReadActionScript(std::string_view text);

// A name or value from a command line or a file as a message repeats it: bytes that would not
// print shown as escapes (\x00), and cut after 64 bytes with "...".
std::string ShownInMessage(std::string_view text);
// A comma list of whole numbers, each within first..last; nothing for anything else.
std::optional<std::vector<int32_t>> ReadNumberList(std::string_view text, int32_t first,
                                                   int32_t last);
// One whole number in decimal, with an optional minus sign; nothing for anything else.
std::optional<int32_t> ReadNumber(std::string_view text);

// Every control a user can set, as it stands, as a script ReadActionScript takes: the
// oscillator and pattern choice first, then the rest in table order; of a radio group only the
// checked button; a modulation list as its comma list of items ("set NAME" when none).
std::string ControlsAsActions(const MurmitronCore& core);

// The names ReadPressAction knows, in the order of ControlAction::Button.
std::span<const std::string_view> ButtonNames();

// Makes one action as the user makes it: a control's change through its handler, a button's
// command.
void PerformAction(MurmitronCore& core, const ControlAction& action);
// The actions in order with "Auto Render" off, then "Auto Render" switched on, which renders
// once. Without actions nothing happens.
void PerformActionsThenRender(MurmitronCore& core, const ControlActions& actions);

}  // namespace murmitron
