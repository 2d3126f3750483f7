// What only tests read or do inside a core: the parameter set's parts as the render reads them,
// the render's records, status and generator, the render entry, the parameter copy, the
// selections without their handlers. A friend of MurmitronCore, so the program itself cannot
// reach these.
#pragma once

#include <cstdint>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

class CoreProbe {
 public:
  static const ParameterStore& Store(const MurmitronCore& core) { return core.store_; }
  static const OscillatorBank& Bank(const MurmitronCore& core) { return core.session_.Bank; }
  static const SequencerPatterns& Patterns(const MurmitronCore& core) {
    return core.session_.Patterns;
  }
  // A curve as the engine reads it.
  static const GraphCurve& Curve(const MurmitronCore& core, CurveId id) {
    return (id == CurveId::kWaveForm ? core.waveFormCurve_ : core.envelopeCurve_).Curve();
  }
  // The lamps and the progress bar.
  static const RenderStatus& Status(const MurmitronCore& core) { return core.session_.Status; }
  // The render entry every change calls (nothing while suppressed; only the waveform view while
  // "Auto Render" is off).
  static void Render(MurmitronCore& core) { core.Render(); }
  static void MarkOscillatorsStale(MurmitronCore& core) { core.MarkOscillatorsStale(); }
  // A record applied as a preset is, its samples loaded; renders nothing.
  static void ApplyPreset(MurmitronCore& core, const PresetRecord& record) {
    core.ApplyPreset(record);
  }
  // A raw sample file loaded into a slot; no message, no render.
  static void LoadSample(MurmitronCore& core, int32_t slot, const std::string& name) {
    core.LoadSample(slot, name);
  }
  static void StoreOscillatorControls(MurmitronCore& core) { core.StoreOscillatorControls(); }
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
