// The arithmetic the render's heavy stages run on, chosen once: the quick path (source values
// worked out once per render, vector functions, two threads, a tiled reverb), or the
// straightforward one that follows the definitions sample by sample, which the quick path is
// checked against. Both give the same sound, to the last bits of sin, exp and log.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/fast_oscillator.h"
#include "engine/modulation.h"
#include "engine/oscillator.h"
#include "engine/random.h"
#include "engine/reverb_plan.h"
#include "engine/sample_buffer.h"
#include "engine/worker_pair.h"

namespace murmitron {

class RenderPath {
 public:
  virtual ~RenderPath() = default;

  // Called once the modulators hold the parameters of the render about to run.
  virtual void BeginRender() = 0;
  // Adds one oscillator into target; the result may arrive as late as FinishOscillators.
  virtual void AddOscillator(SampleBuffer& target, int32_t masterVolume,
                             const OscillatorParams& oscillator, const OscillatorInputs& inputs,
                             bool calm) = 0;
  virtual void FinishOscillators() = 0;
  // A source's values at 0..n worked out ahead, or null when the stage is to ask the source
  // sample by sample.
  virtual const int32_t* SourceValues(int32_t source, const ModulatorParams& modulators,
                                      RandomGenerator& random, int32_t n) = 0;
  virtual void Reverb(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
                      int32_t attackMs, int32_t cutOff, RandomGenerator& random) = 0;
  virtual void WrapOverdrive(SampleBuffer& sound, int32_t gain) = 0;
};

// The quick path, with its helper thread and every table it needs, allocated here.
std::unique_ptr<RenderPath> MakeQuickPath();
// The straightforward path: no tables, no threads.
std::unique_ptr<RenderPath> MakeStraightforwardPath();

}  // namespace murmitron
