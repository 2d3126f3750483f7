#include "cli/command_line.h"

#include <algorithm>
#include <iterator>

namespace murmitron::cli {
namespace {

constexpr char kUsage[] =
    R"(Usage: murmitron-render PRESET.mrp... [--format FORMAT] [--output PATH]
                        [--save-preset PATH] [--force]
       murmitron-render --import AUDIO [--output PATH] [--force]
       murmitron-render --help

Renders each preset from a fresh start in the current directory (the default samples
"16tone3.smp" and "16tone2.smp" are read from there), as "Open preset..." does with "Auto Render"
on, and saves the sound as "Save" does: under the first free name Snd0, Snd1, ... in the current
directory. Each written path is printed on its own line.

  --format F          saving format: xi (the default), wav, raw-le or raw-be (raw PCM, ".smp"),
                      or an export format: flac, ogg (Vorbis), aiff or wav-loop (a WAV whose
                      sampler chunk loops the sound as the program plays it)
  --import AUDIO      decode an audio file (WAV, AIFF, FLAC, Ogg, ...) to mono 16-bit raw PCM
                      at 44100 Hz under the first free name after its own ("kick.wav" gives
                      "kick.smp", "kick-1.smp", ...) in the current directory, or at --output
  --output PATH       write the sound to PATH instead (one preset only)
  --save-preset PATH  after the render, save the parameter set to PATH, with ".mrp" appended
                      unless PATH ends in it (one preset only)
  --force             replace existing files at --output and --save-preset
  --help              show this text

Exit status: 0 when every preset was rendered and saved, 1 when a preset could not be read or a
file could not be written, 2 for a usage error.
)";

struct FormatName {
  const char* Name;
  ParamId Button;                    // the "Saving format" button that selects it
  std::optional<SaveFormat> Export;  // or the export format, with the start's button checked
};
constexpr FormatName kFormats[] = {
    {"xi", ParamId::SaveTypeXIRadioButton, std::nullopt},
    {"wav", ParamId::SaveTypeWAVRadioButton, std::nullopt},
    {"raw-le", ParamId::SaveTypeIntelPCMRadioButton, std::nullopt},
    {"raw-be", ParamId::SaveTypeMotorolaPCMRadioButton, std::nullopt},
    {"flac", ParamId::SaveTypeXIRadioButton, SaveFormat::Flac},
    {"ogg", ParamId::SaveTypeXIRadioButton, SaveFormat::Ogg},
    {"aiff", ParamId::SaveTypeXIRadioButton, SaveFormat::Aiff},
    {"wav-loop", ParamId::SaveTypeXIRadioButton, SaveFormat::WavLoop},
};

// The values of the options that take one, as spelled; the format name is checked only once
// every argument is read.
struct SpelledValues {
  std::optional<std::string> Format, Output, SavePreset, Import;
};

// Options that take a value, as "--name value" or "--name=value".
struct ValueOption {
  const char* Name;
  std::optional<std::string> SpelledValues::*Field;
};
constexpr ValueOption kValueOptions[] = {
    {"--format", &SpelledValues::Format},
    {"--output", &SpelledValues::Output},
    {"--save-preset", &SpelledValues::SavePreset},
    {"--import", &SpelledValues::Import},
};

bool IsPreset(const std::string& arg) { return arg.size() < 2 || arg[0] != '-'; }

// Reads one value option at args[i], moving i past a value given as the next argument; the
// result is the usage error, empty when the option is fine.
std::string ReadValueOption(const std::vector<std::string>& args, size_t& i,
                            SpelledValues& values) {
  const std::string& arg = args[i];
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                   [&](const ValueOption& o) { return name == o.Name; });
  if (option == std::end(kValueOptions)) return "unknown option " + name;
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  }
  if (value.empty()) return name + " needs a value";
  values.*(option->Field) = value;
  return "";
}

// The checks that need every argument read; the result is the usage error, empty when the
// request is complete.
std::string CompleteRequest(const SpelledValues& values, RenderRequest& request) {
  request.Output = values.Output;
  if (values.Import) {
    if (!request.Presets.empty() || values.Format || values.SavePreset) {
      return "--import takes no preset, --format or --save-preset";
    }
    request.Import = values.Import;
    return "";
  }
  if (request.Presets.empty()) return "no preset given";
  if (values.Format) {
    const auto format = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [&](const FormatName& f) { return *values.Format == f.Name; });
    if (format == std::end(kFormats)) return "unknown format " + *values.Format;
    request.SaveFormatButton = format->Button;
    request.ExportFormat = format->Export;
  }
  request.SavePreset = values.SavePreset;
  if ((request.Output || request.SavePreset) && request.Presets.size() > 1) {
    return "--output and --save-preset take one preset only";
  }
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  RenderRequest& request = parsed.Request;
  SpelledValues values;
  bool only_presets = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (only_presets || IsPreset(arg)) {
      request.Presets.push_back(arg);
    } else if (arg == "--") {
      only_presets = true;
    } else if (arg == "--help") {
      parsed.Help = true;
      return parsed;
    } else if (arg == "--force") {
      request.Force = true;
    } else {
      parsed.UsageError = ReadValueOption(args, i, values);
      if (!parsed.UsageError.empty()) return parsed;
    }
  }
  parsed.UsageError = CompleteRequest(values, request);
  return parsed;
}

const char* UsageText() { return kUsage; }

}  // namespace murmitron::cli
