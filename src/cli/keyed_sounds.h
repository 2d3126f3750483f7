// --notes: the sound rendered once per key, as a MIDI note-on retunes it, and saved as one file
// per key or as one instrument that holds every key's sound.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/report.h"
#include "core/murmitron_core.h"

namespace murmitron::cli {

// Renders and saves the request's keys in order; the status is the worst of the saves.
int SaveKeyedSounds(MurmitronCore& core, const RenderRequest& request, Report& report);

// The files the keys' sounds are written to under --output, in the order they are written.
std::vector<std::string> KeyedTargets(const RenderRequest& request);

// `path` with "-" and the key inserted before its extension (bass.wav: bass-60.wav), and the
// extension replaced when `extension` is given.
std::string KeyedPath(const std::string& path, int32_t key, const std::string* extension = nullptr);

}  // namespace murmitron::cli
