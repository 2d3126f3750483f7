// The oscillator bank seen from the main window: the transfers between the editing controls and
// the selected oscillator, and the switch between oscillators.
#include "core/murmitron_core.h"

namespace murmitron {

void MurmitronCore::GetOscillatorParams() { murmitron::GetOscillatorParams(Store, Bank); }

void MurmitronCore::SetOscillatorParams() { murmitron::SetOscillatorParams(Store, Bank); }

// Showing another oscillator changes no sound, so nothing renders: SetOscillatorParams holds the
// render back while the controls' handlers run, and those handlers cannot store the old
// oscillator's controls into the new one either.
void MurmitronCore::SelectOscillator(int32_t n) {
  if (n < 0 || n >= kOscillatorCount) return;
  GetOscillatorParams();
  Bank.Selected = n;
  SetOscillatorParams();
}

}  // namespace murmitron
