#include "audio/device_messages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace murmitron {
namespace {

void IgnoreAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                const char* /*format*/, ...) {}

void IgnoreJack(const char* /*message*/) {}

}  // namespace

void QuietenDeviceMessages() {
  const char* verbose = std::getenv("MURMITRON_VERBOSE");
  if (verbose != nullptr && std::strcmp(verbose, "1") == 0) return;
  snd_lib_error_set_handler(&IgnoreAlsa);
  jack_set_error_function(&IgnoreJack);
  jack_set_info_function(&IgnoreJack);
  // The device libraries report to std::cerr; this program writes nothing of its own there.
  std::cerr.rdbuf(nullptr);
}

}  // namespace murmitron
