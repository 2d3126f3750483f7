// The command line of murmitron-render read into a plain request; nothing here touches a file or
// the program's core, so every spelling can be checked on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/sound_export.h"
#include "params/parameters.h"

namespace murmitron::cli {

inline constexpr char kProgramName[] = "murmitron-render";

// What one call of the renderer is asked to do.
struct RenderRequest {
  std::vector<std::string> Presets;  // in the order given, each rendered from a fresh start
  ParamId SaveFormatButton = ParamId::SaveTypeXIRadioButton;  // the "Saving format" to check
  std::optional<std::string> Output;      // the sound's file instead of the next "Snd" name
  std::optional<std::string> SavePreset;  // where the parameter set goes after the render
  bool Force = false;                     // replace existing files at Output and SavePreset
  // A format written through the audio library instead of the checked saving format.
  std::optional<SaveFormat> ExportFormat;
  // "--import AUDIO": the audio file to turn into a raw sample file; no preset then.
  std::optional<std::string> Import;

  bool operator==(const RenderRequest&) const = default;
};

struct ParsedCommandLine {
  bool Help = false;  // "--help": nothing else is done
  RenderRequest Request;
  std::string UsageError;  // empty when the arguments are fine
};

// Reads the arguments after the program's name. Options may come anywhere; after "--" every
// argument is a preset. "--help" ends the reading, so later arguments are not looked at.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text "--help" prints; it also follows every usage error.
const char* UsageText();

}  // namespace murmitron::cli
