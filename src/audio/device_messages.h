// The sound and MIDI systems print what they find while the program looks for devices (missing
// cards, servers that are not running). That is noise to a musician starting the program: it is
// kept off the terminal unless MURMITRON_VERBOSE=1 is set.
#pragma once

namespace murmitron {

// Silences the ALSA and JACK libraries' messages and the C++ error stream the device libraries
// write to, for the rest of the process, unless MURMITRON_VERBOSE is "1". Call before the devices
// are made.
void QuietenDeviceMessages();

}  // namespace murmitron
