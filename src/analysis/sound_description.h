// Everything the analysis says about one sound, measured in one call.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "analysis/envelope.h"
#include "analysis/levels.h"
#include "analysis/pitch.h"
#include "analysis/spectrum.h"

namespace murmitron::analysis {

struct SoundDescription {
  int32_t Samples = 0;
  double Seconds = 0.0;
  Levels Level;
  double AudibleSeconds = 0.0;  // the length above kAudibleDbfs
  Shape Envelope;
  SpectralShapes Spectral;
  std::optional<Fundamental> Pitch;  // nullopt: not pitched
};

SoundDescription DescribeSound(std::span<const int16_t> sound);

}  // namespace murmitron::analysis
