// What a host sees: every control whose role is a sound setting, in the table's order, then the
// plugin's own playing settings, then what the plugin reports back. Hosts store and automate them
// by index and symbol, so the order and the symbols never change once published.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "params/parameters.h"

namespace murmitron::plugin {

// The sound settings, in table order.
std::span<const ParamId> SoundSettings();

enum class OwnParameter : int32_t {
  kPlayOnce,
  kReleaseMs,
  kVelocityCurve,
  kRendering,      // output: how many key renders are still waiting
  kStateRefused,   // output: 1 when the last state given was refused
};
inline constexpr int32_t kOwnParameterCount = 5;

int32_t HostParameterCount();
// The host index of an own parameter.
int32_t HostIndex(OwnParameter own);

struct HostParameter {
  std::string Symbol;  // the control's name, or the own parameter's
  std::string Title;
  float Min = 0.0F;
  float Max = 1.0F;
  float Default = 0.0F;
  bool Integer = true;
  bool Boolean = false;
  bool Output = false;
  std::string Unit;
  // The values people read, for controls with few positions: (position, text).
  std::vector<std::pair<float, std::string>> ValueTexts;
};
HostParameter DescribeHostParameter(int32_t index);

}  // namespace murmitron::plugin
