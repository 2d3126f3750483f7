// Setting up a sound without a window in one call, for tests, benchmarks and fuzzers: control
// values set as one bulk update, and oscillators set through their editing controls.
#pragma once

#include <cstdint>
#include <vector>

#include "core/murmitron_core.h"

namespace murmitron {

// A control and its value: a position, 0 or 1 for a check box or radio button, an item for a
// drop-down list, one bit per item for a modulation list.
struct ControlValue {
  ParamId Id;
  int32_t Value;
};
using ControlValues = std::vector<ControlValue>;

// One bit per selected item of a modulation list.
constexpr int32_t SourceBit(ModulationSource source) { return 1 << source; }

// Sets the controls as one bulk update, in order: no handler renders in between, and nothing
// renders afterwards.
void SetControls(MurmitronCore& core, const ControlValues& values);

// Sets oscillator n (0..9) through the editing controls, as a user does after choosing it, and
// stores them into its record; the oscillator shown before is shown again. Renders nothing.
void SetOscillator(MurmitronCore& core, int32_t n, const ControlValues& values);

}  // namespace murmitron
