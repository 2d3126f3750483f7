// The renderer's finishing options (--normalize, --true-peak, --trim, --fade-in, --fade-out,
// --loop-crossfade, --rate, --bits) and its naming options (--name-from-preset, --output-dir):
// read as spelled while the arguments are read, checked against the format once all are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace murmitron::cli {

// The options as spelled; --trim without "=" and --name-from-preset take no value.
struct SpelledFinishing {
  std::optional<std::string> Normalize, TruePeak, Trim, FadeIn, FadeOut, LoopCrossfade, Rate, Bits;
  std::optional<std::string> OutputDir;
  bool NameFromPreset = false;
  bool Any() const;
};

// Whether `arg` ("--rate" or "--rate=48000") is one of these options.
bool IsFinishingOption(const std::string& arg);
// Reads the option at args[i], moving i past a value given as the next argument; the result is
// the usage error, empty when the option is fine.
std::string ReadFinishingOption(const std::vector<std::string>& args, size_t& i,
                                SpelledFinishing& spelled);
// The checks against the rest of the request (the format above all), and the values into it;
// the result is the usage error.
std::string CompleteFinishing(const SpelledFinishing& spelled, RenderRequest& request);

// The options' lines of the usage text.
const char* FinishingUsage();

}  // namespace murmitron::cli
