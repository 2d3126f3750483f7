// Actions scripts from anywhere: read, and when they read as actions, made on a started program
// as the user makes them, then rendered at a short length. Reading may refuse a script but never
// half-accept one; whatever it accepts is in range and runs without touching memory it does not
// own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/control_actions.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using murmitron::ControlAction;
  const murmitron::ReadScript script =
      murmitron::ReadActionScript(std::string_view(reinterpret_cast<const char*>(data), size));
  MURMITRON_FUZZ_CHECK(script.Problem.empty() || script.Actions.empty());
  for (const ControlAction& action : script.Actions) {
    if (action.What == ControlAction::Kind::kPress) {
      MURMITRON_FUZZ_CHECK(action.Button >= 0 &&
                           static_cast<size_t>(action.Button) < murmitron::ButtonNames().size());
    } else {
      const murmitron::ParamInfo& info = murmitron::Info(action.Control);
      MURMITRON_FUZZ_CHECK(action.Value >= info.Min && action.Value <= info.Max);
      MURMITRON_FUZZ_CHECK(action.Control != murmitron::ParamId::AutoRegenerateCheckBox);
    }
  }
  if (script.Actions.empty()) return 0;

  murmitron::fuzz::EnterScratchFolder();
  murmitron::MurmitronCore& core = murmitron::fuzz::RestartedCore();
  // "Auto Render" is off, as the renderer has it while it makes the actions; only a press of
  // "Render" renders in between, at whatever length the actions chose so far.
  for (const ControlAction& action : script.Actions) murmitron::PerformAction(core, action);
  murmitron::fuzz::CheckRendered(core);
  murmitron::fuzz::ChooseShortLength(core);
  murmitron::fuzz::RenderNow(core);
  return 0;
}
