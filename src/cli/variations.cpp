/*
 * Turns the action and key options into the request's lists as the command line is read, each
 * function returning a usage error text, or empty on success. --actions reads a whole file through
 * ReadScriptFile and appends the actions of its script, and --set splits NAME=VALUE at the first
 * '='. CheckKeys runs once the request is whole, using FinalSaveFormatButton to see the format the
 * actions finally select.
 */
#include "cli/variations.h"

#include <algorithm>

#include "files/file_errors.h"
#include "files/sound_export.h"

namespace murmitron::cli {
namespace {

constexpr int32_t kLowestKey = 0;
constexpr int32_t kHighestKey = 127;
// An actions script is a few lines; a file far larger is not one.
constexpr size_t kLargestScript = size_t{1} << 20;

// The whole of a regular file, or its error; `tooLarge` tells of a file over the limit.
FileResult ReadScriptFile(const std::string& name, std::string& text, bool& tooLarge) {
  FileDescriptor file;
  if (FileResult error = OpenRegularFile(name, file)) return error;
  // One byte over the limit is asked for, so a file that fills the buffer shows as too large
  // rather than as cut short.
  text.resize(kLargestScript + 1);
  size_t got = 0;
  if (FileResult error = ReadUpTo(file.Get(), text.data(), text.size(), got)) return error;
  text.resize(got);
  tooLarge = got > kLargestScript;
  return std::nullopt;
}

std::string ReadActionsFile(const std::string& name, ControlActions& actions) {
  std::string text;
  bool tooLarge = false;
  if (FileResult error = ReadScriptFile(name, text, tooLarge)) {
    return "cannot read actions file " + name + ": " + error->Text;
  }
  if (tooLarge) return "actions file " + name + " is larger than 1 MiB";
  // The whole script is parsed first; on any problem no action of the file is added.
  ReadScript script = ReadActionScript(text);
  if (!script.Problem.empty()) return "actions file " + name + ", " + script.Problem;
  actions.insert(actions.end(), script.Actions.begin(), script.Actions.end());
  return "";
}

}  // namespace

bool IsActionOption(const std::string& option) {
  return option == "--set" || option == "--press" || option == "--actions";
}

std::string AddActions(const std::string& option, const std::string& value,
                       RenderRequest& request) {
  if (option == "--actions") return ReadActionsFile(value, request.Actions);
  ReadAction read;
  if (option == "--press") {
    read = ReadPressAction(value);
  } else {
    const size_t equals = value.find('=');
    if (equals == std::string::npos) return "--set needs NAME=VALUE, not " + ShownInMessage(value);
    // Splitting at the first '=' leaves any later ones in the value: "a=b=c" names a with the
    // value b=c.
    read = ReadSetAction(std::string_view(value).substr(0, equals),
                         std::string_view(value).substr(equals + 1));
  }
  if (!read.Action) return read.Problem;
  request.Actions.push_back(*read.Action);
  return "";
}

std::string ReadKeys(const std::string& value, RenderRequest& request) {
  // Each --notes replaces the keys given before it.
  request.Keys.clear();
  std::string_view rest = value;
  while (true) {
    // With no comma, substr(0, npos) takes the whole rest as the last key: "60,64" reads 60, then
    // 64, and returns.
    const size_t comma = rest.find(',');
    const std::string spelled(rest.substr(0, comma));
    const std::optional<int32_t> key = ReadNumber(spelled);
    if (!key || *key < kLowestKey || *key > kHighestKey) {
      return "key " + ShownInMessage(spelled) + " is not a MIDI key 0..127";
    }
    if (std::find(request.Keys.begin(), request.Keys.end(), *key) != request.Keys.end()) {
      return "key " + ShownInMessage(spelled) + " is given twice";
    }
    request.Keys.push_back(*key);
    if (comma == std::string_view::npos) return "";
    rest.remove_prefix(comma + 1);
  }
}

ParamId FinalSaveFormatButton(const RenderRequest& request) {
  ParamId button = request.SaveFormatButton;
  for (const ControlAction& action : request.Actions) {
    if (action.What == ControlAction::Kind::kSet &&
        Info(action.Control).Group == ParamGroup::kRadioSaveType) {
      // A later radio click replaces an earlier one, so the last such set in command-line order
      // wins.
      button = action.Control;
    }
  }
  return button;
}

std::string CheckKeys(const RenderRequest& request) {
  const ParamId button = FinalSaveFormatButton(request);
  // SFZ is checked against the start-up button, so any action that selects another save type is
  // refused.
  if (request.SfzInstrument && button != request.SaveFormatButton) {
    return "--format sfz saves WAV files, but " + std::string(Info(button).Name) +
           " checks another format";
  }
  if (request.SfzInstrument && request.Keys.empty()) return "--format sfz needs --notes";
  // The XI limit applies only when the final button is XI and the sound is neither an SFZ
  // instrument nor exported in a named format.
  if (button == ParamId::SaveTypeXIRadioButton && !request.SfzInstrument && !request.ExportFormat &&
      request.Keys.size() > static_cast<size_t>(kXiMaxSamples)) {
    return "an XI instrument holds at most " + std::to_string(kXiMaxSamples) + " keys, not " +
           std::to_string(request.Keys.size());
  }
  return "";
}

}  // namespace murmitron::cli
