// Audio files of known content for the import and export tests, written through libsndfile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace murmitron::test {

// A sine of `frequency` Hz and peak `level` (1 is full scale), `seconds` long.
std::vector<float> Sine(double frequency, double level, int32_t rate, double seconds);
// Writes interleaved frames of `channels` channels in the library's `format` at `rate`.
void WriteAudioFile(const std::string& path, int format, int32_t rate, int32_t channels,
                    const std::vector<float>& frames);
// Decodes a file with the library as 16-bit samples, all channels interleaved; `rate` and
// `channels` receive what the file says.
std::vector<int16_t> ReadAudioFile(const std::string& path, int32_t& rate, int32_t& channels);
// The mean square of the samples' difference from a sine of the given frequency, amplitude and
// best phase, relative to the sine's own power: 0 for a perfect match.
double SineMismatch(const std::vector<int16_t>& samples, double frequency, int32_t rate,
                    double& amplitude);

}  // namespace murmitron::test
