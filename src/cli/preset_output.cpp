#include "cli/preset_output.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "cli/keyed_sounds.h"
#include "cli/render_command.h"
#include "core/control_actions.h"
#include "core/control_listing.h"
#include "core/mutation.h"
#include "files/finished_export.h"
#include "files/preset_file.h"
#include "files/sound_export.h"

namespace murmitron::cli {
namespace {

constexpr char kCurrentDirectory[] = ".";

// Where variation k goes under --output: the path itself when there is one variation.
std::optional<std::string> VariationOutput(const RenderRequest& request, int32_t k) {
  if (!request.Output || request.Count == 1) return request.Output;
  return KeyedPath(*request.Output, k);
}

int SaveSound(MurmitronCore& core, const RenderRequest& request,
              const std::optional<std::string>& output, Report& report) {
  // An export format, when asked for, instead of the checked saving format.
  const SaveFormat format = request.ExportFormat.value_or(CheckedSaveFormat(core.Store()));
  const RootNote root = request.RootKey ? RootNote{*request.RootKey, 0} : core.SoundRootNote();
  std::vector<uint8_t> content;
  if (FileResult error = EncodeExportFile(format, core.Sound(), root, request.Finishing,
                                          request.Title, content)) {
    report.FileProblem(output.value_or(CurrentDirectoryName()), *error);
    return kExitFailure;
  }
  return WriteOutput(output, SoundExtension(format), content, request.Force, report) ? kExitOk
                                                                                     : kExitFailure;
}

int SavePresetAs(MurmitronCore& core, const std::string& path, bool force, Report& report) {
  // Files are written in the order of the presets, whichever worker renders them.
  report.TakeTurn();
  const std::string name = PresetFileName(path);
  // Saving a preset replaces a file of its name, so without --force the name is first claimed
  // with a new empty file: a file that turned up during the render is then never overwritten.
  if (!force) {
    FileDescriptor claim;
    bool taken = false;
    if (FileResult error = CreateNewFile(name, claim, taken)) {
      report.WriteFailure(name, *error, taken);
      return kExitFailure;
    }
    claim.Close();
  }
  if (FileResult error = core.SavePreset(path)) {
    if (!force) ::unlink(name.c_str());
    report.FileProblem(name, *error);
    return kExitFailure;
  }
  report.Written(name);
  return kExitOk;
}

bool EndsWith(const std::string& name, const std::string& tail) {
  if (name.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// An action that checked another saving format still decides what is written, also under an
// --output name whose extension says otherwise; the user hears of it.
void WarnOfAnotherSavingFormat(MurmitronCore& core, const RenderRequest& request, SaveFormat chosen,
                               Report& report) {
  const SaveFormat format = CheckedSaveFormat(core.Store());
  if (!request.Output || request.ExportFormat || !request.Keys.empty() || format == chosen) return;
  const std::string extension = SoundExtension(format);
  if (EndsWith(*request.Output, extension)) return;
  report.Note("warning: " + ShownInMessage(*request.Output) + " is written as a \"" + extension +
              "\" file: the saving format was changed by an action");
}

}  // namespace

std::optional<std::string> WriteOutput(const std::optional<std::string>& path,
                                       const std::string& extension,
                                       const std::vector<uint8_t>& content, bool force,
                                       Report& report) {
  // Files are written in the order of the presets, whichever worker renders them: the next
  // free "Snd" name goes to the earlier preset.
  report.TakeTurn();
  if (!path) {
    const SoundExport saved = ExportFile(kCurrentDirectory, extension, content);
    if (saved.Error) {
      report.FileProblem(CurrentDirectoryName(), *saved.Error);
      return std::nullopt;
    }
    report.Written(saved.Name);
    return saved.Name;
  }
  bool taken = false;
  if (FileResult error = WriteFileAt(*path, content, force, taken)) {
    report.WriteFailure(*path, *error, taken);
    return std::nullopt;
  }
  report.Written(*path);
  return path;
}

std::vector<std::string> NamedTargets(const RenderRequest& request) {
  std::vector<std::string> targets;
  if (!request.Keys.empty()) {
    targets = KeyedTargets(request);
  } else if (request.Output) {
    for (int32_t k = 0; k < request.Count; ++k) targets.push_back(*VariationOutput(request, k));
  }
  if (request.SavePreset) targets.push_back(PresetFileName(*request.SavePreset));
  return targets;
}

int FinishPreset(MurmitronCore& core, const RenderRequest& request, Report& report) {
  const SaveFormat chosen = CheckedSaveFormat(core.Store());
  PerformActionsThenRender(core, request.Actions);
  WarnOfAnotherSavingFormat(core, request, chosen, report);
  const auto finish = [&](const std::optional<std::string>& output) {
    int status = request.Keys.empty() ? SaveSound(core, request, output, report)
                                      : SaveKeyedSounds(core, request, report);
    if (request.SavePreset) {
      status = std::max(status, SavePresetAs(core, *request.SavePreset, request.Force, report));
    }
    if (request.PrintControls) {
      report.Lines(request.ControlsAsActions ? ControlsAsActions(core) : ControlValueLines(core));
    }
    return status;
  };
  if (!request.Mutate) return finish(request.Output);
  // Every variation starts from the preset as changed, and draws on from the one generator.
  const SettingsSnapshot start = core.CaptureSettings();
  MutationDice dice(request.Seed);
  int status = kExitOk;
  for (int32_t k = 0; k < request.Count; ++k) {
    if (k > 0) core.RestoreSettings(start);
    MutatePage(core, AllSoundSettings(), *request.Mutate, dice);
    status = std::max(status, finish(VariationOutput(request, k)));
  }
  return status;
}

}  // namespace murmitron::cli
