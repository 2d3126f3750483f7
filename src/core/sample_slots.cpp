/*
 * Fills a sample slot from a raw file, swaps one slot's sample bytes, and empties every slot
 * together with its stored name.
 */
#include "core/sample_slots.h"

#include <algorithm>

#include "files/sample_import.h"

namespace murmitron {

bool SampleSlots::Load(int32_t slot, const std::string& name) {
  // LoadSampleFile gives a value only when it fails, so an empty result means the file was read.
  const bool loaded = !LoadSampleFile(name, storage_[slot].Buffer()).has_value();
  names_[slot] = loaded ? StoredSampleName(name) : std::string();
  return loaded;
}

void SampleSlots::ByteSwap(int32_t slot) { murmitron::ByteSwap(storage_[slot].Buffer()); }

void SampleSlots::Clear() {
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    storage_[slot].Clear();
    names_[slot].clear();
  }
}

}  // namespace murmitron
