// The render's oscillator stage made quick: the same sound as RenderOscillator (to the last bits
// of sin, exp and log), with the modulation sources' values computed once per render for all
// oscillators, the per-sample wave work done over arrays with vector functions, and the work
// spread over two threads where the order of the result allows it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/oscillator.h"
#include "engine/sample_buffer.h"
#include "engine/worker_pair.h"
#include "engine/zeroed_pages.h"

namespace murmitron {

class OscillatorRenderer {
 public:
  // Allocates every table for the longest sound here, so rendering allocates nothing; a table
  // takes memory only as far as the sounds rendered so far have reached.
  explicit OscillatorRenderer(WorkerPair& workers);

  // Forgets the sources' values: call before a render's first oscillator, once the modulators'
  // parameters are set for it.
  void BeginRender();

  // Adds the oscillator into buffer as RenderOscillator does, by the time the next Render or
  // Finish returns: its last step, the running sum into the buffer, overlaps the next
  // oscillator's phase and wave computation on the other thread.
  void Render(SampleBuffer& buffer, int32_t masterVolume, const OscillatorParams& params,
              const OscillatorInputs& inputs, bool calm);
  // Completes the last oscillator rendered. Call before the buffers are read.
  void Finish();

  // A modulation source's values at 0..n (the render's extra sample included), worked out once
  // per render on both threads, and again only where the generator moved since for a source
  // that reads it. random may be null for a source that does not. Valid until BeginRender.
  const int32_t* Values(int32_t source, const ModulatorParams& modulators,
                        const RandomGenerator* random, int32_t n);

  // Samples handed to the vector functions at a time.
  static constexpr int32_t kBlock = 256;

  // The selected sources of one modulation list, as tables of their values.
  struct SourceValues {
    std::array<const int32_t*, kModulationSourceCount> Tables{};
    int32_t Count = 0;
  };

  // The per-sample arrays of an oscillator.
  struct Lanes {
    double* Step;          // phase step
    double* Phase;         // phase after the step
    double* Exponent;      // the shaping's exponent b
    double* Shape;         // the shape a (its half is the single square wave's pulse width)
    double* Volume;        // the volume factor f
    double* Wave;          // the wave value c
    uint8_t* Hold;         // calm's extra decay at exactly 0 Hz
    const double* Custom;  // the custom wave table's entries as wave values
  };

  // Scratch of one thread's share of the wave computation.
  struct BlockScratch {
    std::array<double, kBlock> Argument, Sine1, Cosine1, Sine, Cosine, Wave;
  };

 private:
  // One source's values at 0..Count-1, with the generator state they were computed under where
  // the source reads the generator.
  struct SourceTable {
    bool Valid = false;
    uint32_t Seed = 0;
    int32_t Count = 0;
    ZeroedSpan<int32_t> Values;
  };

  Lanes LanesOf(int32_t set);
  // The lanes an oscillator of n samples writes, ready for it.
  void PrepareLanes(int32_t set, int32_t n);
  SourceValues Sources(const ModulationSet& set, const OscillatorInputs& inputs, int32_t n);

  WorkerPair& workers_;
  // Every table and lane below lies in this one block, taken and given back in one request.
  ZeroedPages memory_;
  std::array<SourceTable, kModulationSourceCount> tables_;
  SourceValues frequency_, volume_, shape_;
  // Per sample of the oscillator being rendered; what the running sum reads comes twice, one
  // for the oscillator being computed and one for the one whose sum is still to run.
  ZeroedSpan<double> step_, phase_, exponent_, shapeValue_;
  std::array<ZeroedSpan<double>, 2> volumeFactor_, wave_;
  std::array<ZeroedSpan<uint8_t>, 2> hold_;
  // The oscillator whose running sum is still to run, if buffer is set.
  struct Pending {
    SampleBuffer* Buffer = nullptr;
    bool Calm = false;
    int32_t Set = 0;
  } pending_;
  std::atomic<int32_t> nextBlock_{0};
  // Samples of the oscillator being rendered whose phase has been worked out.
  std::atomic<int32_t> phaseReady_{0};
  std::array<double, kCustomWaveSize> customValues_{};
  std::array<BlockScratch, WorkerPair::kParts> scratch_;
};

}  // namespace murmitron
