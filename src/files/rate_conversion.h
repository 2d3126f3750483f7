// The rate of a mono sound changed by libsamplerate's best band-limited converter: the one road
// for imported files and finished exports alike.
#pragma once

#include <span>
#include <vector>

#include "files/file_errors.h"

namespace murmitron {

// The converter accepts ratios up to this either way.
inline constexpr double kMaxRateRatio = 256.0;

// `in` at `ratio` times its rate (output rate over input rate) into `out`; an error names the
// converter's complaint.
FileResult ConvertRate(std::span<const float> in, double ratio, std::vector<float>& out);

}  // namespace murmitron
