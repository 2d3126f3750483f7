// What the window shows of the render while it runs and after: the "Rendering" lamp, the stage on
// the progress bar and the "Overdriven" lamp. Not a setting of the sound: it lives beside the
// store, so the render reads the settings without writing them and nothing that reads the settings
// has to leave these out again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "params/parameters.h"

namespace murmitron {

struct RenderStatus {
  bool Rendering = Info(ParamId::RenderingRadioButton).Start != 0;
  int32_t Stage = Info(ParamId::RenderProgressBar).Start;
  bool Overdriven = Info(ParamId::PeakCheckButton).Start != 0;

  // The value of the status control that shows a part of it, as the store would hold one;
  // nullopt for every other control.
  constexpr std::optional<int32_t> Value(ParamId id) const {
    switch (id) {
      case ParamId::RenderingRadioButton:
        return Rendering ? 1 : 0;
      case ParamId::RenderProgressBar:
        return Stage;
      case ParamId::PeakCheckButton:
        return Overdriven ? 1 : 0;
      default:
        return std::nullopt;
    }
  }
};

// Every status control of the table shows a part of the status, and nothing else does.
constexpr bool StatusCoversTheStatusControls() {
  const RenderStatus status;
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if ((RoleOf(id) == ParamRole::kStatus) != status.Value(id).has_value()) return false;
  }
  return true;
}
static_assert(StatusCoversTheStatusControls());

// Told after a part of the status changed, with the control that shows that part.
using StatusListener = std::function<void(ParamId)>;

}  // namespace murmitron
