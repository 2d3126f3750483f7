// The parameter ids and their descriptions, generated from the one table in param_table.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "params/param_table.h"
#include "params/param_units.h"

namespace murmitron {

enum class ParamKind : uint8_t {
  kScrollBar,    // clamped position; a change runs the handler
  kCheckBox,     // on or off; a change runs the handler
  kRadioButton,  // checked or not; checking unchecks the rest of its group
  kComboBox,     // selected item, -1 for none; set by the program it runs nothing
  kModList,      // ten item flags as bits; set by the program it runs nothing
  kMenuMark,     // a menu item's check mark; runs nothing
  kProgressBar,  // a position shown to the user; runs nothing
};

enum class ParamGroup : uint8_t {
  kNoGroup,
  kWordingA,  // "None" .. "Graph", "Seq1", "SeqEnv"
  kWordingB,  // "None" .. "Graph", "Seq", "SEnv"
  kItemsSampleLength,
  kItemsNotes,
  kItemsPatternLength,
  kItemsPatternCount,
  kRadioOscillatorChoice,
  kRadioWaveType,
  kRadioLfo1Kind,
  kRadioLfo2Kind,
  kRadioPatternChoice,
  kRadioSaveType,
  kRadioRenderingLamp,
  kRadioView,
};

enum class ParamId : int32_t {
#define MURMITRON_PARAM_ID(name, ...) name,
  MURMITRON_PARAMETERS(MURMITRON_PARAM_ID)
#undef MURMITRON_PARAM_ID
};

inline constexpr int32_t kParamCount = 0
#define MURMITRON_PARAM_COUNT(...) +1
    MURMITRON_PARAMETERS(MURMITRON_PARAM_COUNT)
#undef MURMITRON_PARAM_COUNT
    ;

struct ParamInfo {
  std::string_view Name;
  ParamKind Kind;
  int32_t Min;
  int32_t Max;
  int32_t PageStep;  // a scroll bar's step for a click beside its thumb
  int32_t Start;
  int32_t Creation;
  ParamGroup Group;
  std::string_view Caption;
  ParamRole Role;
  ParamUnit Unit;
  std::string_view Title;
};

inline constexpr std::array<ParamInfo, kParamCount> kParamInfo = {{
#define MURMITRON_PARAM_INFO(name, kind, min, max, page, start, creation, group, caption, role, \
                             unit, title)                                                        \
  {#name,    ParamKind::kind, min,   max,       page,           start,                           \
   creation, ParamGroup::group, caption, ParamRole::role, ParamUnit::unit, title},
    MURMITRON_PARAMETERS(MURMITRON_PARAM_INFO)
#undef MURMITRON_PARAM_INFO
}};

constexpr const ParamInfo& Info(ParamId id) { return kParamInfo[static_cast<size_t>(id)]; }

// Each control has one of the roles and one of the units, and what only shows a state is a status.
constexpr bool EveryControlHasRoleAndUnit() {
  for (const ParamInfo& info : kParamInfo) {
    if (info.Role > ParamRole::kStatus || static_cast<size_t>(info.Unit) >= std::size(kUnitInfo)) {
      return false;
    }
    if (info.Kind == ParamKind::kProgressBar && info.Role != ParamRole::kStatus) return false;
    if (info.Title.empty()) return false;
  }
  return true;
}
static_assert(EveryControlHasRoleAndUnit());
constexpr int32_t Index(ParamId id) { return static_cast<int32_t>(id); }
// The id n places after id, for the numbered families (Harmonic1Bar + 3 is Harmonic4Bar).
constexpr ParamId Offset(ParamId id, int32_t n) { return static_cast<ParamId>(Index(id) + n); }

constexpr ParamRole RoleOf(ParamId id) { return Info(id).Role; }
constexpr ParamUnit UnitOf(ParamId id) { return Info(id).Unit; }
// "Env1 Attack" for Env1AttackBar.
constexpr std::string_view TitleOf(ParamId id) { return Info(id).Title; }
// Whether the user (a click, a script's "set", the renderer's --set) may give the control a value:
// not a status, and not the render switch that the program's flow sets.
constexpr bool UserSettable(ParamId id) {
  return RoleOf(id) != ParamRole::kStatus && RoleOf(id) != ParamRole::kTransport;
}

// A value as people read it in the control's unit: "50.0%", "1.5x", "79.819ms", "on", "C-4",
// "Env1+LFO2"; an item list's -1 reads "none".
std::string FormatValue(ParamId id, int32_t value);

// The id of a control by its name, for bindings and tests.
std::optional<ParamId> FindParam(std::string_view name);

// The item texts of a drop-down list or modulation list group.
std::span<const std::string_view> GroupItems(ParamGroup group);

}  // namespace murmitron
