// The sound as bytes for a host's project, and back. Reading checks every length against what is
// left and a checksum over the whole, so a damaged or foreign state is refused, never half read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin/key_renderer.h"

namespace murmitron::plugin {

std::vector<uint8_t> EncodeSoundArchive(const SoundArchive& archive);

struct DecodedArchive {
  std::optional<SoundArchive> Archive;
  std::string Problem;  // why it was refused
};
DecodedArchive DecodeSoundArchive(const std::vector<uint8_t>& bytes);

}  // namespace murmitron::plugin
