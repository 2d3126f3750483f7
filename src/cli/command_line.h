// The command line of murmitron-render read into a plain request, every spelling checked before
// anything runs; the only file touched is an actions file, which is read here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/control_actions.h"
#include "core/mutation.h"
#include "files/finishing.h"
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
  // --set, --press and --actions in command-line order, made after the preset is opened.
  ControlActions Actions;
  std::vector<int32_t> Keys;       // --notes: one render per key, after the actions
  std::optional<int32_t> RootKey;  // --root-key: the key files that carry a pitch say
  // --mutate, --seed, --count: variations of every sound setting after the actions, each from
  // the same start, drawn from a generator of their own started at the seed.
  std::optional<MutationStrength> Mutate;
  uint64_t Seed = 0;
  int32_t Count = 1;
  bool SfzInstrument = false;      // --format sfz: WAV files and an .sfz instrument
  bool PrintControls = false;      // the controls' values and labels after the last render
  bool ControlsAsActions = false;  // printed as an actions script instead, paths as comments
  int32_t Jobs = 0;  // presets rendered at once, each on a worker of its own; 0: one per processor
  // A format written through the audio library instead of the checked saving format.
  std::optional<SaveFormat> ExportFormat;
  // "--import AUDIO": the audio file to turn into a raw sample file; no preset then.
  std::optional<std::string> Import;
  // "--describe": the presets (or audio or raw sample files) measured and printed, none saved.
  bool Describe = false;

  // --normalize, --trim, --fade-in, ... --rate, --bits: how every export file is finished (off:
  // the files as before). --name-from-preset: each preset's files named after it, in
  // --output-dir when given; Title is the name the files' tags give the sound.
  ExportFinishing Finishing;
  bool NameFromPreset = false;
  std::optional<std::string> OutputDir;
  std::string Title;

  bool operator==(const RenderRequest&) const = default;
};

struct ParsedCommandLine {
  bool Help = false;          // "--help": nothing else is done
  bool ListControls = false;  // "--list-params": the parameter table, nothing else
  RenderRequest Request;
  std::string UsageError;  // empty when the arguments are fine
};

// Reads the arguments after the program's name. Options may come anywhere; after "--" every
// argument is a preset. "--help" ends the reading, so later arguments are not looked at. An
// actions file is read here, so that every problem is found before anything runs.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text "--help" prints; it also follows every usage error.
const char* UsageText();

}  // namespace murmitron::cli
