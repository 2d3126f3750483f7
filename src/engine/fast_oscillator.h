// The render's oscillator stage made quick: the same sound as RenderOscillator (to the last bits
// of sin, exp and log), with the modulation sources' values computed once per render for all
// oscillators, the per-sample wave work done over arrays with vector functions, and the work
// spread over two threads where the order of the result allows it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/oscillator.h"
#include "engine/worker_pair.h"

namespace murmitron {

class OscillatorRenderer {
 public:
  // Allocates every table for the longest sound here, so rendering allocates nothing.
  explicit OscillatorRenderer(WorkerPair& workers);

  // Forgets the sources' values: call before a render's first oscillator, once the modulators'
  // parameters are set for it.
  void BeginRender();

  // Adds the oscillator into buffer as RenderOscillator does.
  void Render(SampleBuffer& buffer, int32_t masterVolume, const OscillatorParams& params,
              const OscillatorInputs& inputs, bool calm);

  // Samples handed to the vector functions at a time.
  static constexpr int32_t kBlock = 256;

  // The selected sources of one modulation list, as tables of their values.
  struct SourceValues {
    std::array<const int32_t*, kModulationSourceCount> Tables{};
    int32_t Count = 0;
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
    std::vector<int32_t> Values;
  };

  SourceValues Sources(const ModulationSet& set, const OscillatorInputs& inputs, int32_t n);
  const int32_t* Table(int32_t source, const OscillatorInputs& inputs, int32_t n);

  WorkerPair& workers_;
  std::array<SourceTable, kModulationSourceCount> tables_;
  SourceValues frequency_, volume_, shape_;
  // Per sample of the oscillator being rendered.
  std::vector<double> step_, phase_, exponent_, shapeValue_, volumeFactor_, wave_;
  std::vector<uint8_t> hold_;
  std::array<BlockScratch, WorkerPair::kParts> scratch_;
};

}  // namespace murmitron
