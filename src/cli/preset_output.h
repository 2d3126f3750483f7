// What becomes of a preset once it is open: the variations are made, the sound (or one sound per
// key) is rendered and saved, the parameter set is saved, and the controls are printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/report.h"
#include "core/murmitron_core.h"

namespace murmitron::cli {

// The status of the preset: the worst of its saves.
int FinishPreset(MurmitronCore& core, const RenderRequest& request, Report& report);

// The files the request names, to be refused before any render when they exist.
std::vector<std::string> NamedTargets(const RenderRequest& request);

// Writes content to `path`, or without one under the first free "Snd" name with `extension` in
// the current directory, and reports the written path, which it returns. A failure is reported
// and returns nothing.
std::optional<std::string> WriteOutput(const std::optional<std::string>& path,
                                       const std::string& extension,
                                       const std::vector<uint8_t>& content, bool force,
                                       Report& report);

}  // namespace murmitron::cli
