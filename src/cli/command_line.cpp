#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/variations.h"
#include "core/control_actions.h"

namespace murmitron::cli {
namespace {

constexpr char kUsageHead[] =
    R"(Usage: murmitron-render PRESET.mrp... [--format FORMAT] [--output PATH]
                        [--save-preset PATH] [--force] [--jobs N] [--set NAME=VALUE]...
                        [--press NAME]... [--actions FILE]... [--notes K1,K2,...]
                        [--print-controls]
       murmitron-render --import AUDIO [--output PATH] [--force]
       murmitron-render --describe FILE... [--set NAME=VALUE]... [--press NAME]...
       murmitron-render --list-params
       murmitron-render --help

Renders each preset from a fresh start in the current directory (the default samples
"16tone3.smp" and "16tone2.smp" are read from there), as "Open preset..." does with "Auto Render"
on, and saves the sound as "Save" does: under the first free name Snd0, Snd1, ... in the current
directory. Each written path is printed on its own line.

  --format F          saving format: xi (the default), wav, raw-le or raw-be (raw PCM, ".smp"),
                      or sfz (with --notes: 16-bit WAV files and an ".sfz" instrument),
                      or an export format: flac, ogg (Vorbis), aiff or wav-loop (a WAV whose
                      sampler chunk loops the sound as the program plays it)
  --import AUDIO      decode an audio file (WAV, AIFF, FLAC, Ogg, ...) to mono 16-bit raw PCM
                      at 44100 Hz under the first free name after its own ("kick.wav" gives
                      "kick.smp", "kick-1.smp", ...) in the current directory, or at --output
  --output PATH       write the sound to PATH instead (one preset only); with --notes, each
                      key's sound to PATH with the key before the extension (bass-60.wav)
  --save-preset PATH  after the render, save the parameter set to PATH, with ".mrp" appended
                      unless PATH ends in it (one preset only)
  --force             replace existing files at --output and --save-preset
  --set NAME=VALUE    after the preset is opened, change a control as the user does, with
                      "Auto Render" off: a scroll bar's position, 0 or 1 for a check box or a
                      byte-swap mark, 1 for a radio button, a drop-down list's item index, or a
                      modulation list's selected items as a comma list (0,4). Then "Auto
                      Render" is switched on.
)";

// The options' descriptions start in this column, and no line is wider than kUsageWidth.
constexpr size_t kUsageIndent = 22;
constexpr size_t kUsageWidth = 99;
constexpr char kPressOption[] = "  --press NAME";

constexpr char kUsageTail[] =
    R"(  --actions FILE      the same from a file, one a line: "set NAME VALUE" or "press NAME";
                      "#" starts a comment. --set, --press and --actions run in their order.
  --notes K1,K2,...   after the changes, retune to each MIDI key (0..127) as a note-on does and
                      save one sound per key; with --format xi and several keys, one instrument
                      with a sample per key (at most 16)
  --print-controls    after each preset, print every control as NAME=VALUE and every value
                      label as LABELNAME=text
  --describe          measure each FILE (a preset, rendered as above; an audio file; or a raw
                      sample file) and print one line of JSON for it: peak, RMS, loudness
                      (LUFS), true peak, audible length, attack and decay, spectral centroid
                      and flatness (mean and per frame), the fundamental, its note and glide
  --list-params       print every control: name, kind, minimum, maximum, page step, start
                      value, caption or items, separated by tabs
  --jobs N            render N presets at once (default: one per processor); the files are
                      named and the lines printed in the order of the presets all the same
  --help              show this text

Exit status: 0 when every preset was rendered and saved, 1 when a preset could not be read or a
file could not be written, 2 for a usage error.
)";

// The buttons by name, a curve editor's other buttons by their part after the editor's name: the
// first editor's in brackets, the next editor's, which has the same ones, as "(...)".
std::string ButtonList() {
  std::string list;
  std::string_view firstBox, box;
  bool bracketOpen = false;
  auto closeBracket = [&] {
    if (bracketOpen) list += ')';
    bracketOpen = false;
  };
  for (std::string_view name : ButtonNames()) {
    const size_t dot = name.find('.');
    const std::string_view nameBox = dot == std::string_view::npos ? "" : name.substr(0, dot);
    if (!nameBox.empty() && nameBox == box) {
      if (box != firstBox) continue;
      list += bracketOpen ? ", " : " (";
      list += name.substr(dot);
      bracketOpen = true;
      continue;
    }
    closeBracket();
    if (!list.empty()) list += ", ";
    list += name;
    box = nameBox;
    if (firstBox.empty()) {
      firstBox = nameBox;
    } else if (!nameBox.empty()) {
      list += " (...)";
    }
  }
  closeBracket();
  return list;
}

// "--press NAME" and its description, wrapped as the other options' are.
std::string PressDescription() {
  std::string text = kPressOption;
  text.append(kUsageIndent - text.size(), ' ');
  size_t lineStart = 0;
  bool lineEmpty = true;
  std::string words = "click a button: " + ButtonList();
  size_t at = 0;
  while (at < words.size()) {
    const size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = std::string_view(words).substr(at, end - at);
    if (!lineEmpty && text.size() - lineStart + 1 + word.size() > kUsageWidth) {
      text += '\n';
      lineStart = text.size();
      text.append(kUsageIndent, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) text += ' ';
    text += word;
    lineEmpty = false;
    at = end + 1;
  }
  return text + '\n';
}

// The format named after --format: the "Saving format" button that selects it, or the export
// format with the start's button checked; "sfz" is WAV files with an instrument beside them.
struct FormatChoice {
  ParamId Button;
  std::optional<SaveFormat> Export;
  bool Sfz = false;
};
constexpr char kSfzName[] = "sfz";

std::optional<FormatChoice> ChooseFormat(const std::string& name) {
  if (name == kSfzName) return FormatChoice{*Info(SaveFormat::Wav).Button, std::nullopt, true};
  for (const SaveFormatInfo& format : kSaveFormats) {
    if (name != format.CliName) continue;
    if (format.Button) return FormatChoice{*format.Button, std::nullopt};
    return FormatChoice{*Info(kStartSaveFormat).Button, format.Format};
  }
  return std::nullopt;
}

// The values of the options that take one, as spelled; the format name is checked only once
// every argument is read.
struct SpelledValues {
  std::optional<std::string> Format, Output, SavePreset, Keys, Jobs, Import;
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
    {"--notes", &SpelledValues::Keys},
    {"--jobs", &SpelledValues::Jobs},
    {"--import", &SpelledValues::Import},
};

// More workers than this would only wait for the processors.
constexpr int32_t kMostJobs = 1024;

// The number of "--jobs", or 0 when it is not a whole number from 1 to kMostJobs.
int32_t JobsNumber(const std::string& spelled) {
  int32_t jobs = 0;
  const char* end = spelled.data() + spelled.size();
  const auto [stop, error] = std::from_chars(spelled.data(), end, jobs);
  if (error != std::errc() || stop != end || jobs < 1 || jobs > kMostJobs) return 0;
  return jobs;
}

bool IsPreset(const std::string& arg) { return arg.size() < 2 || arg[0] != '-'; }

// Reads one value option at args[i], moving i past a value given as the next argument; the
// result is the usage error, empty when the option is fine. The action options are taken in
// their order at once; the others keep their last value.
std::string ReadValueOption(const std::vector<std::string>& args, size_t& i, SpelledValues& values,
                            RenderRequest& request) {
  const std::string& arg = args[i];
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                   [&](const ValueOption& o) { return name == o.Name; });
  if (option == std::end(kValueOptions) && !IsActionOption(name)) {
    return "unknown option " + ShownInMessage(name);
  }
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = args[++i];
  }
  if (value.empty()) return name + " needs a value";
  if (option == std::end(kValueOptions)) return AddActions(name, value, request);
  // One run imports one file: a second would be dropped without a word.
  if (option->Field == &SpelledValues::Import && values.Import) return "--import is given twice";
  values.*(option->Field) = value;
  return "";
}

// The checks that need every argument read; the result is the usage error, empty when the
// request is complete.
std::string CompleteRequest(const SpelledValues& values, RenderRequest& request) {
  request.Output = values.Output;
  if (values.Import) {
    if (!request.Presets.empty() || values.Format || values.SavePreset || values.Keys ||
        values.Jobs || !request.Actions.empty() || request.PrintControls || request.Describe) {
      return "--import takes no preset and none of the options that render";
    }
    request.Import = values.Import;
    return "";
  }
  if (request.Presets.empty()) return "no preset given";
  if (request.Describe) {
    if (values.Format || values.Output || values.SavePreset || values.Keys || values.Jobs ||
        request.Force || request.PrintControls) {
      return "--describe takes files and the options that change a preset only";
    }
    return "";
  }
  if (values.Format) {
    const std::optional<FormatChoice> format = ChooseFormat(*values.Format);
    if (!format) return "unknown format " + ShownInMessage(*values.Format);
    request.SaveFormatButton = format->Button;
    request.SfzInstrument = format->Sfz;
    request.ExportFormat = format->Export;
    if (request.ExportFormat && values.Keys) {
      return "--notes writes the formats xi, wav, raw-le, raw-be or sfz, not " + *values.Format;
    }
  }
  if (values.Keys) {
    if (std::string problem = ReadKeys(*values.Keys, request); !problem.empty()) return problem;
  }
  if (std::string problem = CheckKeys(request); !problem.empty()) return problem;
  if (values.Jobs) {
    request.Jobs = JobsNumber(*values.Jobs);
    if (request.Jobs == 0) {
      return "--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not " +
             ShownInMessage(*values.Jobs);
    }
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
    } else if (arg == "--list-params") {
      parsed.ListControls = true;
    } else if (arg == "--force") {
      request.Force = true;
    } else if (arg == "--print-controls") {
      request.PrintControls = true;
    } else if (arg == "--describe") {
      request.Describe = true;
    } else {
      parsed.UsageError = ReadValueOption(args, i, values, request);
      if (!parsed.UsageError.empty()) return parsed;
    }
  }
  // The listing needs no preset; any other problem of the line is still one.
  if (parsed.ListControls && request.Presets.empty()) return parsed;
  parsed.UsageError = CompleteRequest(values, request);
  return parsed;
}

const char* UsageText() {
  static const std::string text = kUsageHead + PressDescription() + kUsageTail;
  return text.c_str();
}

}  // namespace murmitron::cli
