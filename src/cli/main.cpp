// murmitron-render: renders presets without a window. Each preset is rendered as if the program
// had just been started in the current directory and "Open preset..." had been given that preset
// with "Auto Render" on, and the sound is then saved as the Save button saves it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "files/file_errors.h"
#include "files/preset_file.h"
#include "files/sound_export.h"

namespace murmitron {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a preset unread, a file unwritten or refused
constexpr int kExitUsage = 2;

constexpr char kProgram[] = "murmitron-render";
constexpr char kUsage[] =
    R"(Usage: murmitron-render PRESET.mrp... [--format xi|wav|raw-le|raw-be] [--output PATH]
                        [--save-preset PATH] [--force]
       murmitron-render --help

Renders each preset from a fresh start in the current directory (the default samples
"16tone3.smp" and "16tone2.smp" are read from there), as "Open preset..." does with "Auto Render"
on, and saves the sound as "Save" does: under the first free name Snd0, Snd1, ... in the current
directory. Each written path is printed on its own line.

  --format F          saving format: xi (the default), wav, raw-le or raw-be (raw PCM, ".smp")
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
  ParamId Button;  // the "Saving format" button that selects it
};
constexpr FormatName kFormats[] = {
    {"xi", ParamId::SaveTypeXIRadioButton},
    {"wav", ParamId::SaveTypeWAVRadioButton},
    {"raw-le", ParamId::SaveTypeIntelPCMRadioButton},
    {"raw-be", ParamId::SaveTypeMotorolaPCMRadioButton},
};

struct Options {
  std::vector<std::string> Presets;
  std::optional<std::string> Format, Output, SavePreset;
  ParamId FormatButton = ParamId::SaveTypeXIRadioButton;
  bool Force = false;
  bool Help = false;
};

// Options that take a value, as "--name value" or "--name=value".
struct ValueOption {
  const char* Name;
  std::optional<std::string> Options::*Field;
};
constexpr ValueOption kValueOptions[] = {
    {"--format", &Options::Format},
    {"--output", &Options::Output},
    {"--save-preset", &Options::SavePreset},
};

// Fills `options`; the result is the usage error, empty when the arguments are fine. Options may
// come anywhere; after "--" every argument is a preset.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
  bool only_presets = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (only_presets || arg.size() < 2 || arg[0] != '-') {
      options.Presets.push_back(arg);
    } else if (arg == "--") {
      only_presets = true;
    } else if (arg == "--help") {
      options.Help = true;
      return "";
    } else if (arg == "--force") {
      options.Force = true;
    } else {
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
      options.*(option->Field) = value;
    }
  }
  if (options.Presets.empty()) return "no preset given";
  if (options.Format) {
    const auto format =
        std::find_if(std::begin(kFormats), std::end(kFormats),
                     [&](const FormatName& f) { return *options.Format == f.Name; });
    if (format == std::end(kFormats)) return "unknown format " + *options.Format;
    options.FormatButton = format->Button;
  }
  if ((options.Output || options.SavePreset) && options.Presets.size() > 1) {
    return "--output and --save-preset take one preset only";
  }
  return "";
}

void PrintWritten(const std::string& path) { std::cout << path << std::endl; }

// The program's error text with its full stop, and the file it concerns.
void ReportFileError(const std::string& path, const FileError& error) {
  std::cerr << kProgram << ": " << path << ": " << error.Text << ".\n";
}

void ReportExisting(const std::string& path) {
  std::cerr << kProgram << ": " << path << ": the file exists; --force replaces it.\n";
}

// `taken`: the file was refused because it exists.
void ReportWriteFailure(const std::string& path, const FileError& error, bool taken) {
  if (taken) {
    ReportExisting(path);
  } else {
    ReportFileError(path, error);
  }
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The folder a "Snd" name lands in, for the message when it cannot be written.
std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : folder.string();
}

int SaveSound(MurmitronCore& core, const Options& options) {
  if (!options.Output) {
    const SoundExport saved = core.WriteSound();
    if (saved.Error) {
      ReportFileError(CurrentDirectory(), *saved.Error);
      return kExitFailure;
    }
    PrintWritten(saved.Name);
    return kExitOk;
  }
  const std::string& path = *options.Output;
  bool taken = false;
  if (FileResult error =
          WriteSoundFile(path, core.CheckedSaveFormat(), core.Sound(), options.Force, taken)) {
    ReportWriteFailure(path, *error, taken);
    return kExitFailure;
  }
  PrintWritten(path);
  return kExitOk;
}

int SavePresetAs(MurmitronCore& core, const std::string& path, bool force) {
  const std::string name = PresetFileName(path);
  // Saving a preset replaces a file of its name, so without --force the name is first claimed
  // with a new empty file: a file that turned up during the render is then never overwritten.
  if (!force) {
    FileDescriptor claim;
    bool taken = false;
    if (FileResult error = CreateNewFile(name, claim, taken)) {
      ReportWriteFailure(name, *error, taken);
      return kExitFailure;
    }
    claim.Close();
  }
  if (FileResult error = core.SavePreset(path)) {
    if (!force) ::unlink(name.c_str());
    ReportFileError(name, *error);
    return kExitFailure;
  }
  PrintWritten(name);
  return kExitOk;
}

int RenderPreset(const std::string& preset, const Options& options) {
  // Every preset starts from a fresh program, so that no state of one leaks into the next.
  const auto core = std::make_unique<MurmitronCore>();
  core->Start();
  core->Store().Set(options.FormatButton, 1);
  if (FileResult error = core->OpenPreset(preset)) {
    ReportFileError(PresetFileName(preset), *error);
    return kExitFailure;
  }
  int status = SaveSound(*core, options);
  if (options.SavePreset) {
    status = std::max(status, SavePresetAs(*core, *options.SavePreset, options.Force));
  }
  return status;
}

// Refuses existing files before anything is rendered, so that a refusal writes nothing at all.
bool TargetsAreFree(const Options& options) {
  if (options.Force) return true;
  std::vector<std::string> targets;
  if (options.Output) targets.push_back(*options.Output);
  if (options.SavePreset) targets.push_back(PresetFileName(*options.SavePreset));
  bool free = true;
  for (const std::string& path : targets) {
    if (Exists(path)) {
      ReportExisting(path);
      free = false;
    }
  }
  return free;
}

int Run(const std::vector<std::string>& args) {
  Options options;
  if (const std::string error = ParseArguments(args, options); !error.empty()) {
    std::cerr << kProgram << ": " << error << "\n" << kUsage;
    return kExitUsage;
  }
  if (options.Help) {
    std::cout << kUsage;
    return kExitOk;
  }
  if (!TargetsAreFree(options)) return kExitFailure;
  int status = kExitOk;
  for (const std::string& preset : options.Presets) {
    status = std::max(status, RenderPreset(preset, options));
  }
  return status;
}

}  // namespace
}  // namespace murmitron

int main(int argc, char** argv) {
  try {
    return murmitron::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::cerr << murmitron::kProgram << ": Out of memory.\n";
    return murmitron::kExitFailure;
  }
}
