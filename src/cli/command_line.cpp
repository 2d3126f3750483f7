/*
 * Turns the argument list into a RenderRequest in two passes. ParseCommandLine walks the arguments
 * once: it sets flags at once, keeps value options as spelled in SpelledValues and finishing
 * options in SpelledFinishing, and appends action options to the request in their order.
 * CompleteRequest then converts numbers and the format name and checks how the options combine,
 * and CompleteFinishing does the same for the finishing options. The first usage error found stops
 * the work and is returned in UsageError. UsageText joins fixed head and tail texts around a
 * --press description wrapped at run time from the button names.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "cli/finishing_options.h"
#include "cli/library_command.h"
#include "cli/variations.h"
#include "core/control_actions.h"

namespace murmitron::cli {
namespace {

// Everything before "--press NAME". That option's description depends on the button names, so it
// is built at run time and UsageText joins this text and kUsageTail around it.
constexpr char kUsageHead[] =
    R"(Usage: murmitron-render PRESET.mrp... [--format FORMAT] [--output PATH]
                        [--save-preset PATH] [--force] [--jobs N] [--set NAME=VALUE]...
                        [--press NAME]... [--actions FILE]... [--notes K1,K2,...]
                        [--root-key K] [--mutate STRENGTH --seed N [--count K]]
                        [--print-controls [--controls-as-actions]]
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
                      modulation list's selected items as a comma list (0,4; nothing after
                      "=" for none). Then "Auto Render" is switched on.
)";

// The options' descriptions start in this column, and no line is wider than kUsageWidth.
constexpr size_t kUsageIndent = 22;
constexpr size_t kUsageWidth = 99;
// This is 14 characters wide, so PressDescription pads it with 8 spaces to reach kUsageIndent, the
// column where the hand-laid descriptions start.
constexpr char kPressOption[] = "  --press NAME";

constexpr char kUsageTail[] =
    R"(  --actions FILE      the same from a file, one a line: "set NAME VALUE", "set NAME" (a
                      modulation list with no item selected) or "press NAME";
                      "#" starts a comment. --set, --press and --actions run in their order.
  --notes K1,K2,...   after the changes, retune to each MIDI key (0..127) as a note-on does and
                      save one sound per key, in any format; with --format xi and several keys,
                      one instrument with a sample per key (at most 16)
  --root-key K        the MIDI key (0..127) a looped WAV names as the sound's pitch, instead of
                      the key nearest the first active oscillator's frequency (with --notes,
                      each sound's own key)
  --mutate STRENGTH   after the changes, vary every sound setting as the window's "Mutate"
  --seed N            does (subtle, medium or wild), drawing from a generator started at N,
  --count K           and save K variations (1 by default), each from the same start; with
                      --output the variations go to PATH with the number before the extension
                      (pad-0.wav, pad-1.wav, ...) when there are several
  --print-controls    after each preset (each variation), print every control as NAME=VALUE
                      and every value label as LABELNAME=text
  --controls-as-actions
                      print the controls instead as "set NAME VALUE" lines that --actions
                      takes (the written paths as "# PATH" comments), so that the state
                      printed is the state set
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
  // firstBox is the box of the first dotted name, box is the box of the name added last, and
  // bracketOpen says whether a " (" is waiting for its ")". For names A, B.x, B.y, C.x, C.y, D the
  // result is "A, B.x (.y), C.x (...), D".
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
    // A name in the same box as the one before it is grouped under that box's first name instead
    // of being listed on its own.
    if (!nameBox.empty() && nameBox == box) {
      // A later editor's other buttons are left out, because its first button already carries "
      // (...)".
      if (box != firstBox) continue;
      list += bracketOpen ? ", " : " (";
      // substr(dot) keeps the dot, so the part shows as ".y" inside the brackets.
      list += name.substr(dot);
      bracketOpen = true;
      continue;
    }
    // The bracket must be closed before the next entry's comma, or the entry would land inside it.
    closeBracket();
    if (!list.empty()) list += ", ";
    list += name;
    box = nameBox;
    // firstBox stays empty while only undotted names have been seen, so it takes the box of the
    // first dotted name.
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
  // The description is wrapped greedily: lineStart marks where the current line begins in text, so
  // text.size() - lineStart is that line's width, counting its indent.
  std::string text = kPressOption;
  text.append(kUsageIndent - text.size(), ' ');
  size_t lineStart = 0;
  bool lineEmpty = true;
  std::string words = "click a button: " + ButtonList();
  size_t at = 0;
  while (at < words.size()) {
    // find returns npos for the last word, and min caps it at the text's end.
    const size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = std::string_view(words).substr(at, end - at);
    // The 1 is the space before the word. A line always takes at least one word and words are
    // never split, so a word wider than the room left stays whole on a line of its own.
    if (!lineEmpty && text.size() - lineStart + 1 + word.size() > kUsageWidth) {
      text += '\n';
      lineStart = text.size();
      text.append(kUsageIndent, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) text += ' ';
    text += word;
    lineEmpty = false;
    // Steps over the space after the word. After the last word at passes words.size(), which ends
    // the loop.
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
  // sfz checks the WAV saving button and adds the instrument flag; it has no export format of its
  // own.
  if (name == kSfzName) return FormatChoice{*Info(SaveFormat::Wav).Button, std::nullopt, true};
  for (const SaveFormatInfo& format : kSaveFormats) {
    if (name != format.CliName) continue;
    // A format row with a button of its own is a saving format. A row without one is an export
    // format, written while the start's saving button stays checked.
    if (format.Button) return FormatChoice{*format.Button, std::nullopt};
    return FormatChoice{*Info(kStartSaveFormat).Button, format.Format};
  }
  // An unknown name gives nullopt, which CompleteRequest reports together with the spelling.
  return std::nullopt;
}

// The values of the options that take one, as spelled; the format name is checked only once
// every argument is read.
struct SpelledValues {
  std::optional<std::string> Format, Output, SavePreset, Keys, Jobs, Import, RootKey;
  std::optional<std::string> Mutate, Seed, Count;
};

// Options that take a value, as "--name value" or "--name=value".
struct ValueOption {
  const char* Name;
  // A pointer to a member of SpelledValues, so that ReadValueOption can store any option's text
  // through one table row.
  std::optional<std::string> SpelledValues::*Field;
};
constexpr ValueOption kValueOptions[] = {
    {"--format", &SpelledValues::Format},
    {"--output", &SpelledValues::Output},
    {"--save-preset", &SpelledValues::SavePreset},
    {"--notes", &SpelledValues::Keys},
    {"--jobs", &SpelledValues::Jobs},
    {"--import", &SpelledValues::Import},
    {"--root-key", &SpelledValues::RootKey},
    {"--mutate", &SpelledValues::Mutate},
    {"--seed", &SpelledValues::Seed},
    {"--count", &SpelledValues::Count},
};

// More workers than this would only wait for the processors.
constexpr int32_t kMostJobs = 1024;

constexpr int32_t kHighestKey = 127;

// The whole number spelled, when it lies in lowest..highest.
std::optional<int32_t> NumberIn(const std::string& spelled, int32_t lowest, int32_t highest) {
  // from_chars has to use up the whole string: "12x" fails, and so does "+5", because from_chars
  // takes no plus sign. A value beyond int32_t is an error too. "-3" parses but falls below
  // lowest, and "128" checked against 0..127 gives nullopt.
  int32_t number = 0;
  const char* end = spelled.data() + spelled.size();
  const auto [stop, error] = std::from_chars(spelled.data(), end, number);
  if (error != std::errc() || stop != end || number < lowest || number > highest) {
    return std::nullopt;
  }
  return number;
}

constexpr std::pair<const char*, MutationStrength> kStrengthNames[] = {
    {"subtle", MutationStrength::kSubtle},
    {"medium", MutationStrength::kMedium},
    {"wild", MutationStrength::kWild},
};
// More variations than this in one call would be a mistake rather than a wish.
constexpr int32_t kMostVariations = 10000;

// --mutate, --seed and --count into the request; the result is the usage error.
std::string ReadMutation(const SpelledValues& values, RenderRequest& request) {
  // An empty result means no error. Without --mutate, --seed and --count have nothing to act on,
  // so giving either one alone is an error.
  if (!values.Mutate) {
    if (values.Seed || values.Count) return "--seed and --count go with --mutate";
    return "";
  }
  // Only an exact match sets the strength. If no name matches, request.Mutate keeps its empty
  // start and the next line reports the spelling.
  for (const auto& [name, strength] : kStrengthNames) {
    if (*values.Mutate == name) request.Mutate = strength;
  }
  if (!request.Mutate) return "--mutate takes subtle, medium or wild, not " + *values.Mutate;
  if (!values.Seed) return "--mutate needs --seed";
  const std::string& seed = *values.Seed;
  // The seed is read straight into the request's uint64_t. A minus sign, trailing text or a value
  // above the type's range fails.
  const auto [stop, error] = std::from_chars(seed.data(), seed.data() + seed.size(), request.Seed);
  if (error != std::errc() || stop != seed.data() + seed.size()) {
    return "--seed takes a whole number from 0 to 18446744073709551615, not " + seed;
  }
  if (values.Count) {
    // 0 lies outside 1..kMostVariations, so value_or(0) marks a count that failed NumberIn.
    request.Count = NumberIn(*values.Count, 1, kMostVariations).value_or(0);
    if (request.Count == 0) {
      return "--count takes a whole number from 1 to " + std::to_string(kMostVariations) +
             ", not " + *values.Count;
    }
  }
  if (values.Keys) return "--mutate varies one sound; --notes renders it at several keys";
  // The one parameter-set file cannot hold several variations. With the default count of 1,
  // --save-preset is allowed.
  if (values.SavePreset && request.Count > 1) return "--save-preset takes one variation only";
  return "";
}

// An argument counts as an option only when it starts with '-' and has at least two characters, so
// "-" alone and names such as "kick.mrp" are presets.
bool IsPreset(const std::string& arg) { return arg.size() < 2 || arg[0] != '-'; }

// Reads one value option at args[i], moving i past a value given as the next argument; the
// result is the usage error, empty when the option is fine. The action options are taken in
// their order at once; the others keep their last value.
std::string ReadValueOption(const std::vector<std::string>& args, size_t& i, SpelledValues& values,
                            RenderRequest& request) {
  const std::string& arg = args[i];
  // Only the first '=' splits the argument, so "--output=a=b" has the name "--output" and the
  // value "a=b".
  const size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                   [&](const ValueOption& o) { return name == o.Name; });
  // Action option names are not in kValueOptions; IsActionOption recognises them so they are not
  // reported as unknown.
  if (option == std::end(kValueOptions) && !IsActionOption(name)) {
    return "unknown option " + ShownInMessage(name);
  }
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, so in "--output --force" the path is
    // "--force".
    value = args[++i];
  }
  // Covers both "--output=" and an option given last with nothing after it.
  if (value.empty()) return name + " needs a value";
  // Action options go straight into request.Actions, which keeps --set, --press and --actions in
  // the order they were written.
  if (option == std::end(kValueOptions)) return AddActions(name, value, request);
  // One run imports one file: a second would be dropped without a word.
  if (option->Field == &SpelledValues::Import && values.Import) return "--import is given twice";
  // Writes through the row's member pointer; a repeated option replaces the earlier value.
  values.*(option->Field) = value;
  return "";
}

// The checks that need every argument read; the result is the usage error, empty when the
// request is complete.
std::string CompleteRequest(const SpelledValues& values, RenderRequest& request) {
  // Output is copied before the branch because both an import and a render use it.
  request.Output = values.Output;
  if (values.Import) {
    // An import runs on its own, so any sign of a render, set or not, is an error here.
    if (!request.Presets.empty() || values.Format || values.SavePreset || values.Keys ||
        values.Jobs || values.RootKey || values.Mutate || !request.Actions.empty() ||
        request.PrintControls || request.Describe) {
      return "--import takes no preset and none of the options that render";
    }
    request.Import = values.Import;
    return "";
  }
  if (request.Presets.empty()) return "no preset given";
  // Describing measures the sound without saving it, so every option that shapes or names an
  // output file is refused.
  if (request.Describe) {
    if (values.Format || values.Output || values.SavePreset || values.Keys || values.Jobs ||
        request.Force || request.PrintControls || values.RootKey || values.Mutate) {
      return "--describe takes files and the options that change a preset only";
    }
    return "";
  }
  if (request.ControlsAsActions && !request.PrintControls) {
    return "--controls-as-actions goes with --print-controls";
  }
  // The format is checked only now, so --format may come before or after the presets.
  if (values.Format) {
    const std::optional<FormatChoice> format = ChooseFormat(*values.Format);
    if (!format) return "unknown format " + ShownInMessage(*values.Format);
    request.SaveFormatButton = format->Button;
    request.SfzInstrument = format->Sfz;
    request.ExportFormat = format->Export;
  }
  if (values.RootKey) {
    request.RootKey = NumberIn(*values.RootKey, 0, kHighestKey);
    if (!request.RootKey) return "--root-key takes a MIDI key 0..127, not " + *values.RootKey;
    // A root key together with --notes is refused even when the key itself is valid.
    if (values.Keys) return "--root-key names one sound's pitch; with --notes each key is its own";
  }
  if (values.Keys) {
    if (std::string problem = ReadKeys(*values.Keys, request); !problem.empty()) return problem;
  }
  // CheckKeys runs whether or not --notes was given.
  if (std::string problem = CheckKeys(request); !problem.empty()) return problem;
  if (values.Jobs) {
    // 0 lies outside 1..kMostJobs and marks a failed NumberIn; a request that gives no --jobs
    // keeps 0, meaning one job per processor.
    request.Jobs = NumberIn(*values.Jobs, 1, kMostJobs).value_or(0);
    if (request.Jobs == 0) {
      return "--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not " +
             ShownInMessage(*values.Jobs);
    }
  }
  // The checks run in a fixed order and the first problem found is the one reported.
  if (std::string problem = ReadMutation(values, request); !problem.empty()) return problem;
  request.SavePreset = values.SavePreset;
  // Both options name a single file, so they cannot serve several presets.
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
  SpelledFinishing finishing;
  // Set by "--"; from then on every argument, even "--help", is a preset.
  bool only_presets = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Testing for a preset first means an argument not shaped like an option never reaches the
    // option matching below.
    if (only_presets || IsPreset(arg)) {
      request.Presets.push_back(arg);
    } else if (arg == "--") {
      only_presets = true;
    } else if (arg == "--help") {
      // Returns before the remaining arguments are read and before any combination is checked.
      parsed.Help = true;
      return parsed;
    } else if (arg == "--list-params") {
      parsed.ListControls = true;
    } else if (arg == "--force") {
      request.Force = true;
    } else if (arg == "--print-controls") {
      request.PrintControls = true;
    } else if (arg == "--controls-as-actions") {
      request.ControlsAsActions = true;
    } else if (arg == "--describe") {
      request.Describe = true;
    } else if (IsFinishingOption(arg)) {
      parsed.UsageError = ReadFinishingOption(args, i, finishing);
      if (!parsed.UsageError.empty()) return parsed;
    } else {
      parsed.UsageError = ReadValueOption(args, i, values, request);
      if (!parsed.UsageError.empty()) return parsed;
    }
  }
  // The listing needs no preset; any other problem of the line is still one.
  if (parsed.ListControls && request.Presets.empty()) return parsed;
  // CompleteFinishing reads Import, Describe, Output and the format that CompleteRequest sets, so
  // it runs only when the request itself is fine.
  parsed.UsageError = CompleteRequest(values, request);
  if (parsed.UsageError.empty()) parsed.UsageError = CompleteFinishing(finishing, request);
  return parsed;
}

const char* UsageText() {
  // The static is built on the first call only; the returned pointer stays valid for the rest of
  // the program.
  static const std::string text =
      kUsageHead + PressDescription() + FinishingUsage() + kUsageTail + kLibraryUsage;
  return text.c_str();
}

}  // namespace murmitron::cli
