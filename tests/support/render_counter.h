// Counting a core's renders: each render lights the "Rendering" lamp once.
#pragma once

#include <cstdint>

#include "core/murmitron_core.h"
#include "core_probe.h"

namespace murmitron::test {

// Adds one to `renders` at the start of every render of `core` from now on; both must outlive
// the core.
inline void CountRenders(MurmitronCore& core, int32_t& renders) {
  core.ListenToStatus([&core, &renders](ParamId id) {
    if (id == ParamId::RenderingRadioButton && CoreProbe::Status(core).Rendering) ++renders;
  });
}

}  // namespace murmitron::test
