// The ten oscillators, the one the editing controls show, and the transfers between the
// editing controls and the selected oscillator's record.
#pragma once

#include <array>
#include <cstdint>

#include "engine/oscillator.h"
#include "params/parameter_store.h"

namespace murmitron {

inline constexpr int32_t kOscillatorCount = 10;

struct OscillatorBank {
  std::array<OscillatorParams, kOscillatorCount> Oscillators{};
  int32_t Selected = 0;  // 0..9, shown as #1 .. #10
};

// The record every oscillator gets at start-up.
OscillatorParams StartOscillatorParams();

// Editing controls -> the selected oscillator's record, and the ten "Active" boxes -> the ten
// records. Does nothing while rendering is suppressed.
void GetOscillatorParams(ParameterStore& store, OscillatorBank& bank);
// The selected oscillator's record -> the editing controls, the ten records' active flags -> the
// ten "Active" boxes, with rendering suppressed around the updates.
void SetOscillatorParams(ParameterStore& store, const OscillatorBank& bank);

}  // namespace murmitron
