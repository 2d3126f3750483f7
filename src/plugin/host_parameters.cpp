/*
 * Builds the list of parameters a host sees: the user-settable controls whose role is a sound
 * setting, picked once from the control table in its order, followed by the plugin's own
 * parameters. Own parameters take the indices just past the settings, so HostIndex and
 * DescribeHostParameter both count from the size of that list. A setting is described from its
 * table entry, and an own parameter from a fixed description.
 */
#include "plugin/host_parameters.h"

#include "plugin/key_renderer.h"

namespace murmitron::plugin {
namespace {

// A control with at most this many positions lists each one's text for the host.
constexpr int32_t kMostValueTexts = 32;
constexpr float kLongestReleaseMs = 5000.0F;
constexpr float kDefaultReleaseMs = 10.0F;
constexpr float kSteepestCurve = 4.0F;

std::vector<ParamId> CollectSoundSettings() {
  std::vector<ParamId> ids;
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if (RoleOf(id) == ParamRole::kSound && UserSettable(id)) ids.push_back(id);
  }
  return ids;
}

// Each description is listed in the struct's field order: symbol, title, min, max, default,
// integer, boolean, output, unit, value texts.
HostParameter DescribeOwn(OwnParameter own) {
  HostParameter p;
  switch (own) {
    case OwnParameter::kPlayOnce:
      p = {"play_once", "Play once", 0.0F, 1.0F, 0.0F, true, true, false, "", {}};
      break;
    case OwnParameter::kReleaseMs:
      p = {"release_ms", "Release time", 0.0F, kLongestReleaseMs, kDefaultReleaseMs, false, false,
           false, "ms", {}};
      break;
    case OwnParameter::kVelocityCurve:
      p = {"velocity_curve", "Velocity curve", 0.0F, kSteepestCurve, 1.0F, false, false, false,
           "", {}};
      break;
    case OwnParameter::kRendering:
      // An output that counts the key renders still waiting, so its range runs from none to all
      // kKeyCount keys.
      p = {"rendering", "Keys rendering", 0.0F, static_cast<float>(kKeyCount), 0.0F, true, false, true, "", {}};
      break;
    case OwnParameter::kStateRefused:
      p = {"state_refused", "State refused", 0.0F, 1.0F, 0.0F, true, true, true, "", {}};
      break;
  }
  return p;
}

}  // namespace

std::span<const ParamId> SoundSettings() {
  // Built on the first call and kept for the process, so every later call sees the same order.
  static const std::vector<ParamId> ids = CollectSoundSettings();
  return ids;
}

int32_t HostParameterCount() {
  return static_cast<int32_t>(SoundSettings().size()) + kOwnParameterCount;
}

int32_t HostIndex(OwnParameter own) {
  return static_cast<int32_t>(SoundSettings().size()) + static_cast<int32_t>(own);
}

HostParameter DescribeHostParameter(int32_t index) {
  const auto settings = static_cast<int32_t>(SoundSettings().size());
  // An index at or past the settings count is an own parameter. For example, with 40 settings,
  // index 41 gives own parameter 1, kReleaseMs.
  if (index >= settings) return DescribeOwn(static_cast<OwnParameter>(index - settings));
  const ParamId id = SoundSettings()[index];
  const ParamInfo& info = Info(id);
  HostParameter p;
  p.Symbol = std::string(info.Name);
  p.Title = std::string(info.Title);
  p.Min = static_cast<float>(info.Min);
  p.Max = static_cast<float>(info.Max);
  p.Default = static_cast<float>(info.Start);
  // Only a control whose range is exactly 0..1 is marked as a switch.
  p.Boolean = info.Min == 0 && info.Max == 1;
  // The range is Max - Min + 1 positions, so 0..31 lists 32 texts and 0..32 lists none.
  if (info.Max - info.Min < kMostValueTexts) {
    for (int32_t v = info.Min; v <= info.Max; ++v) {
      p.ValueTexts.emplace_back(static_cast<float>(v), FormatValue(id, v));
    }
  }
  return p;
}

}  // namespace murmitron::plugin
