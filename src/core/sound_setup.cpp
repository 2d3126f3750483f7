#include "core/sound_setup.h"

#include "core/core_inside.h"

namespace murmitron {
namespace {

// Chooses oscillator n with its radio button while renders are held back, so the controls of
// the oscillator shown so far are not stored into the record of the one shown next.
void ShowOscillator(MurmitronCore& core, int32_t n) {
  RenderSuppressor quiet(core.Store());
  core.Store().Set(Offset(ParamId::Oscillator1RadioButton, n), 1);
}

}  // namespace

void SetControls(MurmitronCore& core, const ControlValues& values) {
  RenderSuppressor quiet(core.Store());
  for (const ControlValue& control : values) core.Store().Set(control.Id, control.Value);
}

void SetOscillator(MurmitronCore& core, int32_t n, const ControlValues& values) {
  const int32_t shown = CoreInside::SelectedOscillator(core);
  ShowOscillator(core, n);
  SetControls(core, values);
  CoreInside::StoreOscillatorControls(core);
  ShowOscillator(core, shown);
}

}  // namespace murmitron
