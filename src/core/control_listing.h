// The controls as text: their values and the value labels as "NAME=value" lines, the form the
// window's dump and the renderer's print share, and the parameter table itself, one control a
// line, for whoever writes variations.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

// What a control shows, or nothing for a control that is not shown.
using ShownValue = std::function<std::optional<int32_t>(ParamId)>;
// What a value label shows (UTF-8), or nothing for a label that is not shown.
using ShownLabel = std::function<std::optional<std::string>(LabelId)>;

// One "NAME=VALUE" line per shown control in table order (scroll bars their position, check and
// radio buttons 0 or 1, drop-down lists the item or -1, modulation lists one bit per selected
// item, item 0 the lowest), then one "LABELNAME=text" line per shown label, blanks kept.
std::string ControlValueLines(const ShownValue& value, const ShownLabel& label);
// The same for the core itself: every control from the store, every label as the core wrote it.
std::string ControlValueLines(const MurmitronCore& core);

// One line per control of the table, fields separated by tabs: name, kind, minimum, maximum,
// page step, start value, and the caption of a check box or radio button or the items of a
// drop-down or modulation list, separated by commas.
std::string ListControls();

}  // namespace murmitron
