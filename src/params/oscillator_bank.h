// The ten oscillators, the one the editing controls show, and the transfers between the
// editing controls and the selected oscillator's record.
#pragma once

#include <array>
#include <cstdint>

#include "engine/oscillator.h"
#include "params/parameter_store.h"

namespace murmitron {

inline constexpr int32_t kOscillatorCount = 10;

// One record of the bank, kept on a 4-byte boundary. OscillatorParams is packed to its stored
// size of 118 bytes, so in a plain array every other record would put its harmonics at a
// misaligned address; the renderer and the editing transfers index them directly.
struct alignas(4) OscillatorSlot : OscillatorParams {
  constexpr OscillatorSlot() = default;
  // Implicit on purpose: a slot is filled from and read as a plain record.
  constexpr OscillatorSlot(const OscillatorParams& params) : OscillatorParams(params) {}  // NOLINT
};

struct OscillatorBank {
  std::array<OscillatorSlot, kOscillatorCount> Oscillators{};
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
