// --name-from-preset and the tags: each preset's files named after the preset's file, in the
// folder --output-dir names, and the title the files' tags give its sound.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace murmitron::cli {

// The preset file's name as a file name that travels well: lower case, every run of other
// characters than letters and digits one "-" ("Kick Deep.mrp" gives "kick-deep").
std::string PresetSlug(const std::string& preset);

// The request as it applies to one preset: its title, and with --name-from-preset its output.
RenderRequest RequestForPreset(const RenderRequest& request, const std::string& preset);

// The files the request names over all its presets, to be checked before any render.
std::vector<std::string> AllNamedTargets(const RenderRequest& request);

}  // namespace murmitron::cli
