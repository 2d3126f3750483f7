// The plugin's sound handed to the window as its editor: a preset file with the samples it names
// written beside it, which the window opens and writes back after each change.
#pragma once

#include <string>

#include "plugin/key_renderer.h"

namespace murmitron::plugin {

// Writes the sound, its changes made, as the preset file `path`, and each sample it names
// beside it under the bare name, as the program's raw files hold them (a slot the preset marks
// byte-swapped goes back to its byte order on disk, since opening swaps it again). Returns the
// problem, or empty. Renders the sound once; not for the audio thread.
std::string WriteLinkedSound(const SoundArchive& archive, const std::string& path);

}  // namespace murmitron::plugin
