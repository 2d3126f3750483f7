// The two sample slots: the samples read from raw files and the names a preset stores for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/sample_buffer.h"
#include "params/preset_record.h"

namespace murmitron {

inline constexpr int32_t kSlot1 = 0;
inline constexpr int32_t kSlot2 = 1;

class SampleSlots {
 public:
  const SampleBuffer& Samples(int32_t slot) const { return storage_[slot].Buffer(); }
  // The name a preset stores for the slot: at most 100 bytes, empty after a failed load.
  const std::string& StoredName(int32_t slot) const { return names_[slot]; }

  // Reads a raw sample file into the slot. A file that cannot be read leaves the slot empty,
  // without its name, and gives false.
  bool Load(int32_t slot, const std::string& name);
  // Exchanges the two bytes of every sample of the slot.
  void ByteSwap(int32_t slot);
  // Both slots empty and zeroed, as at start-up.
  void Clear();

 private:
  std::array<SampleStorage, kSampleSlotCount> storage_;
  std::array<std::string, kSampleSlotCount> names_;
};

}  // namespace murmitron
