/*
 * The output is sized, handed to libsamplerate's one-shot src_simple with one channel, and then
 * cut to the frames the converter actually generated.
 */
#include "files/rate_conversion.h"

#include <samplerate.h>

#include <cmath>
#include <string>

namespace murmitron {

FileResult ConvertRate(std::span<const float> in, double ratio, std::vector<float>& out) {
  // Room for the rounded-up length plus one, e.g. 1000 samples at 48000/44100 give ceil(1088.4) +
  // 1 = 1090 slots.
  out.assign(static_cast<size_t>(std::ceil(static_cast<double>(in.size()) * ratio)) + 1, 0.0f);
  SRC_DATA data{};
  data.data_in = in.data();
  data.input_frames = static_cast<long>(in.size());
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size());
  data.src_ratio = ratio;
  if (const int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1); error != 0) {
    out.clear();
    return FileError{kInvalidFilename, std::string("Cannot convert the rate: ") + src_strerror(error)};
  }
  out.resize(static_cast<size_t>(data.output_frames_gen));
  return std::nullopt;
}

}  // namespace murmitron
