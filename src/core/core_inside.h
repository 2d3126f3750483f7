// What the core's own helpers reach behind its public face: the mutation renders its variations
// as changes do (respecting "Auto Render") and the sound set-up stores an oscillator's editing
// controls. A friend of MurmitronCore; the window, the renderer and the plugin never include it.
#pragma once

#include <cstdint>

#include "core/murmitron_core.h"

namespace murmitron {

class CoreInside {
 public:
  // The render a change asks for, the filtered oscillators and the noise made again first when
  // `oscillatorsChanged`.
  static void Render(MurmitronCore& core, bool oscillatorsChanged) {
    if (oscillatorsChanged) core.MarkOscillatorsStale();
    core.Render();
  }
  // The oscillator the editing controls show.
  static int32_t SelectedOscillator(const MurmitronCore& core) {
    return core.session_.Bank.Selected;
  }
  static void StoreOscillatorControls(MurmitronCore& core) { core.StoreOscillatorControls(); }
};

}  // namespace murmitron
