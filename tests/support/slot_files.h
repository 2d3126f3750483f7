// Filling a core's sample slot the way the program does: from a raw sample file, written first
// into a scratch folder of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "core/murmitron_core.h"

namespace murmitron::test {

void LoadSlot(MurmitronCore& core, int32_t slot, const std::vector<int16_t>& samples);

// Renders a sound of exactly these samples: slot 1 mixed in alone at unity gain, one sample
// ahead per sample, with no stage after it that changes a sample. The other controls keep the
// values a fresh core gives them.
void RenderSound(MurmitronCore& core, const std::vector<int16_t>& samples);

}  // namespace murmitron::test
