/*
 * Implements the two render paths. QuickPath forwards each stage to an OscillatorRenderer and a
 * ReverbPlan that share one WorkerPair, and it uses the quick wrap overdrive. StraightforwardPath
 * calls the engine's sample-by-sample functions directly and keeps no state. The factories hand
 * either one out behind the RenderPath interface.
 */
#include "core/render_path.h"

#include "engine/filters.h"

namespace murmitron {
namespace {

class QuickPath final : public RenderPath {
 public:
  // The destructor body runs before any member is destroyed, so the workers stop while the
  // renderer and reverb plan that use them still exist.
  ~QuickPath() override { workers_.Stop(); }

  void BeginRender() override { oscillators_.BeginRender(); }
  void AddOscillator(SampleBuffer& target, int32_t masterVolume, const OscillatorParams& oscillator,
                     const OscillatorInputs& inputs, bool calm) override {
    oscillators_.Render(target, masterVolume, oscillator, inputs, calm);
  }
  void FinishOscillators() override { oscillators_.Finish(); }
  const int32_t* SourceValues(int32_t source, const ModulatorParams& modulators,
                              RandomGenerator& random, int32_t n) override {
    return oscillators_.Values(source, modulators, &random, n);
  }
  void Reverb(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
              int32_t attackMs, int32_t cutOff, RandomGenerator& random) override {
    reverb_.Apply(sound, scratch, volume, lengthMs, attackMs, cutOff, random);
  }
  void WrapOverdrive(SampleBuffer& sound, int32_t gain) override {
    ApplyWrapOverdriveQuick(sound, gain);
  }

 private:
  // Declaration order matters: workers_ is built before oscillators_ and reverb_, which take it in
  // their initializers, and it is destroyed after them.
  WorkerPair workers_;
  OscillatorRenderer oscillators_{workers_};
  ReverbPlan reverb_{workers_};
};

class StraightforwardPath final : public RenderPath {
 public:
  // This path works nothing out ahead, so a new render has nothing to discard.
  void BeginRender() override {}
  void AddOscillator(SampleBuffer& target, int32_t masterVolume, const OscillatorParams& oscillator,
                     const OscillatorInputs& inputs, bool calm) override {
    RenderOscillator(target, masterVolume, oscillator, inputs, calm);
  }
  void FinishOscillators() override {}
  const int32_t* SourceValues(int32_t, const ModulatorParams&, RandomGenerator&, int32_t) override {
    // Null makes every stage that asks call the source for each sample itself.
    return nullptr;
  }
  void Reverb(SampleBuffer& sound, SampleBuffer& scratch, int32_t volume, int32_t lengthMs,
              int32_t attackMs, int32_t cutOff, RandomGenerator& random) override {
    ApplyReverb(sound, scratch, volume, lengthMs, attackMs, cutOff, random);
  }
  void WrapOverdrive(SampleBuffer& sound, int32_t gain) override {
    ApplyWrapOverdrive(sound, gain);
  }
};

}  // namespace

std::unique_ptr<RenderPath> MakeQuickPath() { return std::make_unique<QuickPath>(); }

std::unique_ptr<RenderPath> MakeStraightforwardPath() {
  return std::make_unique<StraightforwardPath>();
}

}  // namespace murmitron
