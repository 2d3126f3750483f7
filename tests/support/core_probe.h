// What only tests read or do inside a core: the render's records and generator, the parameter
// copy and the selections without their handlers. A friend of MurmitronCore, so the program
// itself cannot reach these.
#pragma once

#include <cstdint>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

class CoreProbe {
 public:
  static const ModulatorParams& Modulators(const MurmitronCore& core) {
    return core.pipeline_.Modulators();
  }
  static const CustomWaveTable& CustomWave(const MurmitronCore& core) {
    return core.pipeline_.CustomWave();
  }
  static const RandomGenerator& Random(const MurmitronCore& core) {
    return core.pipeline_.Random();
  }
  // The generator back at its start-up state: the renders that follow draw the numbers they
  // would after a fresh start.
  static void ResetRandom(MurmitronCore& core) { core.pipeline_.ResetRandom(); }
  static bool OscillatorsStale(const MurmitronCore& core) {
    return core.pipeline_.OscillatorsStale();
  }
  static bool CustomLengthEnabled(const MurmitronCore& core) {
    return core.session_.CustomLengthEnabled;
  }
  static const PresetRecord& StartupPreset(const MurmitronCore& core) {
    return core.session_.StartupPreset;
  }
  static void CopyParameters(MurmitronCore& core) { core.CopyParameters(); }
  static void SelectOscillator(MurmitronCore& core, int32_t n) { core.SelectOscillator(n); }
  static void SelectPattern(MurmitronCore& core, int32_t n) { core.SelectPattern(n); }
  static void RedrawWaveform(MurmitronCore& core) { core.RedrawWaveform(); }
  // Renders through the straightforward arithmetic from now on (for checks of the quick one).
  static void UseStraightforwardArithmetic(MurmitronCore& core, bool straightforward) {
    core.pipeline_.UseStraightforwardArithmetic(straightforward);
  }
  // "Save" without the error box: the written name or the error.
  static SoundExport WriteSound(MurmitronCore& core) { return core.WriteSound(); }
};

}  // namespace murmitron
