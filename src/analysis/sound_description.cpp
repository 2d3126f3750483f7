/*
 * Gathers every measure of one sound. Lengths and levels come from the 16-bit samples, and one
 * ScaledSound serves the envelope, spectral shapes and pitch. The envelope is measured only when
 * some sample is audible, reckoned from AudibleBegin; otherwise it keeps its default.
 */
#include "analysis/sound_description.h"

#include "engine/sample_buffer.h"

namespace murmitron::analysis {

SoundDescription DescribeSound(std::span<const int16_t> sound) {
  SoundDescription description;
  description.Samples = static_cast<int32_t>(sound.size());
  description.Seconds = static_cast<double>(sound.size()) / kSampleRate;
  description.Level = MeasureLevels(sound);
  description.AudibleSeconds = static_cast<double>(description.Level.AudibleSamples) / kSampleRate;
  const ScaledSound scaled(sound);
  if (description.Level.AudibleSamples > 0) {
    description.Envelope = MeasureShape(RmsEnvelope(scaled), description.Level.AudibleBegin);
  }
  description.Spectral = MeasureSpectralShapes(scaled);
  description.Pitch = FindFundamental(scaled);
  return description;
}

}  // namespace murmitron::analysis
