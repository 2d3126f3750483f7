// The render: turns the controls, the oscillator bank, the patterns, the curves and the two
// sample slots into the sound, stage by stage. It owns what the stages work in: the engine's
// copy of the parameters, the shared random generator, the sound and its scratch buffers, and
// the arithmetic path. Nothing here allocates once it is built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/render_path.h"
#include "core/sample_slots.h"
#include "engine/graph_curve.h"
#include "engine/modulation.h"
#include "engine/oscillator.h"
#include "engine/random.h"
#include "engine/sample_buffer.h"
#include "params/oscillator_bank.h"
#include "params/parameter_store.h"
#include "params/sequencer_patterns.h"

namespace murmitron {

// Where the shared generator stood for the render that made the sound: at the render's start,
// and at the start of the pre-render it used (rendered by it, or kept from an earlier render).
// Replaying a render from its seed over the same settings makes the same sound, noise and all.
struct RenderSeed {
  RandomGenerator Start;
  RandomGenerator PreRenderStart;
  bool PreRenderedHere = true;
};

// What a render reads.
struct RenderInputs {
  const ParameterStore& Store;
  const OscillatorBank& Bank;
  const SequencerPatterns& Patterns;
  const GraphCurve& WaveFormCurve;
  const GraphCurve& EnvelopeCurve;
  const SampleSlots& Slots;
};

// The render's stages, in the order it reaches them: the progress bar shows the last one reached.
enum RenderStage : int32_t {
  kStageStarted = 0,
  kStageMixed = 1,
  kStagePreRendered = 2,
  kStageFiltered = 3,
  kStageModulated = 4,
  kStageEffects = 5,
  kStageDone = 6,
};

// Told of each stage as the render reaches it; nothing the render reads changes meanwhile.
class RenderProgress {
 public:
  virtual void StageReached(RenderStage stage) = 0;

 protected:
  ~RenderProgress() = default;
};

class RenderPipeline {
 public:
  RenderPipeline();

  // The parameter copy: the modulation sources read only the engine's own records, so before
  // every render and every drawing of the waveform view they are refreshed from the inputs.
  void CopyParameters(const RenderInputs& inputs);
  // The whole render into Sound(), after the parameter copy. The filtered oscillators and the
  // noise are rendered again only when they were marked stale; otherwise their last pre-render
  // is reused.
  void Run(const RenderInputs& inputs, RenderProgress& progress);
  // The seed of the last render.
  const RenderSeed& Seed() const { return seed_; }
  // The next render draws its numbers as the render of that seed did; its pre-render is made
  // again (the settings it is given are those the seed's render had).
  void ReplayNextRender(const RenderSeed& seed) {
    replay_ = seed;
    oscillatorsStale_ = true;
  }
  void ForgetReplay() { replay_.reset(); }
  // The filtered oscillators or the noise changed: the next render renders them again.
  void MarkOscillatorsStale() { oscillatorsStale_ = true; }
  bool OscillatorsStale() const { return oscillatorsStale_; }

  const SampleBuffer& Sound() const { return sound_.Buffer(); }
  const ModulatorParams& Modulators() const { return modulators_; }
  const CustomWaveTable& CustomWave() const { return customWave_; }
  const RandomGenerator& Random() const { return random_; }

  // Chooses the straightforward arithmetic instead of the quick one, for every later render.
  void UseStraightforwardArithmetic(bool straightforward);
  // Puts the shared generator back to its state at start-up: the renders that follow draw the
  // same numbers as those after a fresh start.
  void ResetRandom() { random_ = RandomGenerator{}; }
  // Empty, zeroed buffers, the engine's records and the generator as at start-up, the
  // oscillators not stale.
  void Clear();

 private:
  int32_t SoundLength(const RenderInputs& inputs) const;
  void MixSamples(const RenderInputs& inputs);
  void RenderOscillatorPass(const RenderInputs& inputs, SampleBuffer& target, bool filtered);
  void RenderPreRenderPass(const RenderInputs& inputs);
  void RenderFilterStages(const RenderInputs& inputs);
  void RenderResonanceStage(const RenderInputs& inputs);
  void RenderVolumeModulationStage(const RenderInputs& inputs);
  void RenderDelayStages(const RenderInputs& inputs);
  void RenderOutputStages(const RenderInputs& inputs);
  // The modulation buffer holds a source's values at 0..n (None: the resonance frequency).
  void FillModulationBuffer(const ParameterStore& store, int32_t source);

  ModulatorParams modulators_;
  CustomWaveTable customWave_{};
  RandomGenerator random_;
  RenderSeed seed_;
  std::optional<RenderSeed> replay_;
  SampleStorage sound_, modulation_, preRender_;
  bool oscillatorsStale_ = false;
  bool straightforward_ = false;
  std::unique_ptr<RenderPath> path_;
};

}  // namespace murmitron
