// A sound's description as one line of JSON, the form "--describe" prints.
#pragma once

#include <string>

#include "analysis/sound_description.h"

namespace murmitron::cli {

// Values that do not exist (the loudness of a sound too short to gate, the pitch of noise, the
// centroid of a silent frame) are null; levels in dB with two decimals, times in seconds with
// four, frequencies in hertz with one.
std::string DescriptionJson(const std::string& file, const analysis::SoundDescription& d);

}  // namespace murmitron::cli
