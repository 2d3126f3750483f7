#include "cli/render_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "cli/report.h"
#include "core/murmitron_core.h"
#include "files/audio_import.h"
#include "files/preset_file.h"

namespace murmitron::cli {
namespace {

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

int SaveSound(MurmitronCore& core, const RenderRequest& request, Report& report) {
  const SaveFormat format = request.ExportFormat.value_or(core.CheckedSaveFormat());
  if (!request.Output) {
    const SoundExport saved = request.ExportFormat
                                  ? ExportSound(CurrentDirectory(), format, core.Sound())
                                  : core.WriteSound();
    if (saved.Error) {
      report.FileProblem(CurrentDirectory(), *saved.Error);
      return kExitFailure;
    }
    report.Written(saved.Name);
    return kExitOk;
  }
  const std::string& path = *request.Output;
  bool taken = false;
  if (FileResult error = WriteSoundFile(path, format, core.Sound(), request.Force, taken)) {
    report.WriteFailure(path, *error, taken);
    return kExitFailure;
  }
  report.Written(path);
  return kExitOk;
}

int SavePresetAs(MurmitronCore& core, const std::string& path, bool force, Report& report) {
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

int RenderPreset(const std::string& preset, const RenderRequest& request, Report& report) {
  // Every preset starts from a fresh program, as just started in the current directory (the
  // default samples are read from there), so that no state of one leaks into the next. The core
  // is large: it lives on the heap.
  const auto program = std::make_unique<MurmitronCore>();
  MurmitronCore& core = *program;
  core.Start();
  core.Store().Set(request.SaveFormatButton, 1);
  if (FileResult error = core.OpenPreset(preset)) {
    report.FileProblem(PresetFileName(preset), *error);
    return kExitFailure;
  }
  int status = SaveSound(core, request, report);
  if (request.SavePreset) {
    status = std::max(status, SavePresetAs(core, *request.SavePreset, request.Force, report));
  }
  return status;
}

// Refuses existing files before anything is rendered, so that a refusal writes nothing at all.
bool TargetsAreFree(const RenderRequest& request, Report& report) {
  if (request.Force) return true;
  std::vector<std::string> targets;
  if (request.Output) targets.push_back(*request.Output);
  if (request.SavePreset) targets.push_back(PresetFileName(*request.SavePreset));
  bool free = true;
  for (const std::string& path : targets) {
    if (Exists(path)) {
      report.Existing(path);
      free = false;
    }
  }
  return free;
}

// "--import": the audio file as a raw sample file, named after it or at --output.
int ImportAudio(const RenderRequest& request, Report& report) {
  const std::string& source = *request.Import;
  bool taken = false;
  const AudioImport result = request.Output
                                 ? ImportAudioFileAs(source, *request.Output, request.Force, taken)
                                 : ImportAudioFile(source, "");
  if (result.Error) {
    if (!result.Decoded) {
      report.FileProblem(source, *result.Error);
    } else {
      report.WriteFailure(request.Output ? *request.Output : CurrentDirectory(), *result.Error,
                          taken);
    }
    return kExitFailure;
  }
  report.Written(request.Output ? *request.Output : result.Name);
  report.Note(ImportReport(source, result));
  return kExitOk;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  Report report(out, err);
  if (!parsed.UsageError.empty()) {
    report.UsageError(parsed.UsageError);
    return kExitUsage;
  }
  if (parsed.Help) {
    report.Usage();
    return kExitOk;
  }
  return RunRequest(parsed.Request, out, err);
}

int RunRequest(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  Report report(out, err);
  if (request.Import) return ImportAudio(request, report);
  if (!TargetsAreFree(request, report)) return kExitFailure;
  int status = kExitOk;
  for (const std::string& preset : request.Presets) {
    status = std::max(status, RenderPreset(preset, request, report));
  }
  return status;
}

int ReportOutOfMemory(std::ostream& err) {
  Report(err, err).OutOfMemory();
  return kExitFailure;
}

}  // namespace murmitron::cli
