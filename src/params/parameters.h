// The parameter ids and their descriptions, generated from the one table in param_table.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "params/param_table.h"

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
  int32_t Page;
  int32_t Start;
  int32_t Creation;
  ParamGroup Group;
  std::string_view Caption;
};

inline constexpr std::array<ParamInfo, kParamCount> kParamInfo = {{
#define MURMITRON_PARAM_INFO(name, kind, min, max, page, start, creation, group, caption) \
  {#name, ParamKind::kind, min, max, page, start, creation, ParamGroup::group, caption},
    MURMITRON_PARAMETERS(MURMITRON_PARAM_INFO)
#undef MURMITRON_PARAM_INFO
}};

constexpr const ParamInfo& Info(ParamId id) { return kParamInfo[static_cast<size_t>(id)]; }
constexpr int32_t Index(ParamId id) { return static_cast<int32_t>(id); }
// The id n places after id, for the numbered families (Harmonic1Bar + 3 is Harmonic4Bar).
constexpr ParamId Offset(ParamId id, int32_t n) { return static_cast<ParamId>(Index(id) + n); }

// The id of a control by its name, for bindings and tests.
std::optional<ParamId> FindParam(std::string_view name);

// The item texts of a drop-down list or modulation list group.
std::span<const std::string_view> GroupItems(ParamGroup group);

}  // namespace murmitron
