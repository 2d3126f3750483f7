/*
 * Builds and checks audio files for the import and export tests through libsndfile. Sine makes
 * float samples of a known pitch and level. WriteAudioFile turns interleaved float frames into a
 * file of any format the library can encode. ReadAudioFile decodes a file back to interleaved
 * 16-bit samples, along with its rate and channel count. SineMismatch fits a sine to decoded
 * samples to measure their amplitude and what is left over. When a file fails to open, both file
 * functions throw std::runtime_error carrying the library's text.
 */
#include "audio_test_files.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace murmitron::test {

std::vector<float> Sine(double frequency, double level, int32_t rate, double seconds) {
  // The count is rounded, not truncated, so a duration of 0.1 s at 44100 Hz gives exactly 4410
  // samples.
  const auto count = static_cast<size_t>(std::lround(seconds * rate));
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] =
        static_cast<float>(level * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
  }
  return samples;
}

void WriteAudioFile(const std::string& path, int format, int32_t rate, int32_t channels,
                    const std::vector<float>& frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error(sf_strerror(nullptr));
  // libsndfile counts in frames, so the interleaved sample count is divided by the channel count;
  // the number of frames actually written is not checked.
  sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size()) / channels);
  sf_close(file);
}

std::vector<int16_t> ReadAudioFile(const std::string& path, int32_t& rate, int32_t& channels) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  std::vector<int16_t> samples(static_cast<size_t>(info.frames * info.channels));
  // The vector is first sized for what the header announces, then shrunk to the frames actually
  // decoded, times the channels, so a short read leaves no trailing zeros.
  samples.resize(
      static_cast<size_t>(sf_readf_short(file, samples.data(), info.frames) * info.channels));
  sf_close(file);
  rate = info.samplerate;
  channels = info.channels;
  return samples;
}

double SineMismatch(const std::vector<int16_t>& samples, double frequency, int32_t rate,
                    double& amplitude) {
  // Least squares against a sine and a cosine of the frequency gives amplitude and phase.
  double ss = 0, sc = 0;
  // This is the phase advance per sample. Projecting onto the sine and cosine only gives the exact
  // amplitude when the samples span whole periods; otherwise it is an approximation.
  const double step = 2 * std::numbers::pi * frequency / rate;
  for (size_t i = 0; i < samples.size(); ++i) {
    ss += samples[i] * std::sin(step * double(i));
    sc += samples[i] * std::cos(step * double(i));
  }
  const double n = double(samples.size());
  // For samples equal to A·sin(step·i) over whole periods, ss is about A·n/2, so a comes out as A
  // and b as 0.
  const double a = 2 * ss / n, b = 2 * sc / n;
  amplitude = std::hypot(a, b);
  double error = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double fit = a * std::sin(step * double(i)) + b * std::cos(step * double(i));
    error += (samples[i] - fit) * (samples[i] - fit);
  }
  // The residual mean square is divided by the fitted sine's power, A²/2, so a result of 1e-4
  // means the residual lies 40 dB below the sine.
  return error / n / (amplitude * amplitude / 2);
}

}  // namespace murmitron::test
