// The whole parameter set in one record of fixed layout, also the whole content of a preset file.
#pragma once

#include <array>
#include <cstdint>

namespace murmitron {

inline constexpr int32_t kPresetRecordSize = 3967;
// A stored sample file name holds at most this many characters after its length byte.
inline constexpr int32_t kStoredNameLength = 100;

struct PresetRecord {
  std::array<uint8_t, kPresetRecordSize> Bytes{};
};

}  // namespace murmitron
