#include "ui/file_commands.h"

#include <cctype>
#include <iterator>

#include "files/audio_codec.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

constexpr char kRawExtension[] = ".smp";

bool HasExtension(const std::string& name, const char* extension) {
  const std::string bare = BareFileName(name);
  const size_t length = std::char_traits<char>::length(extension);
  if (bare.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = bare[bare.size() - length + i];
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) return false;
  }
  return true;
}

}  // namespace

bool FileCommands::ChooseFile(FileDialogKind kind, std::string& remembered) {
  std::string name = remembered;
  if (!questions_.RunFileDialog(kind, name)) return false;
  remembered = name;
  // Going there is the dialog's own doing, so a folder that vanished meanwhile is no error of
  // the command: the command itself reports whatever then fails with the file.
  ChangeToFolderOf(name);
  return true;
}

bool FileCommands::MayWrite(const std::string& name) {
  return !NameTaken(name) || questions_.ConfirmReplace(name);
}

void FileCommands::ShowFileError(const FileResult& result, const std::string& file) {
  if (result) window_.ShowFileError(result->Text, file);
}

void FileCommands::PresetFileUsed(const FileResult& result, const std::string& name) {
  if (result) return;
  window_.PresetFileUsed(PresetFileName(name));
  window_.PresetNamed(PresetFileName(name));
}

void FileCommands::OpenPreset() {
  if (!ChooseFile(FileDialogKind::kOpenPreset, openPresetName_)) return;
  const FileResult result = OpenPresetFile(openPresetName_);
  ShowFileError(result, openPresetName_);
}

FileResult FileCommands::OpenNamedPreset(const std::string& name) {
  openPresetName_ = name;
  return OpenPresetFile(name);
}

FileResult FileCommands::OpenPresetFile(const std::string& name) {
  FileResult result = core_.OpenPreset(name);
  // The next "Save preset..." starts at the preset opened, whatever came of its samples.
  if (!result) savePresetName_ = PresetFileName(name);
  PresetFileUsed(result, name);
  return result;
}

void FileCommands::SavePreset() {
  if (!ChooseFile(FileDialogKind::kSavePreset, savePresetName_)) return;
  // The question is about the file written, ".mrp" appended or not.
  const std::string file = PresetFileName(savePresetName_);
  if (!MayWrite(file)) return;
  const std::string chosen = savePresetName_;
  const FileResult result = core_.SavePreset(chosen);
  ShowFileError(result, file);
  PresetFileUsed(result, chosen);
}

void FileCommands::LoadSample(int32_t slot) {
  if (ChooseFile(FileDialogKind::kOpenSample, openSampleName_)) {
    core_.OpenSample(slot, openSampleName_);
  }
}

void FileCommands::ImportAudio(int32_t slot) {
  if (ChooseFile(FileDialogKind::kImportAudio, importAudioName_)) {
    core_.ImportAudio(slot, importAudioName_);
  }
}

void FileCommands::DropFileOnSlot(int32_t slot, const std::string& path) {
  ChangeToFolderOf(path);
  if (!HasExtension(path, kRawExtension) && IsDecodableAudioFile(path)) {
    core_.ImportAudio(slot, path);
  } else {
    core_.OpenSample(slot, path);
  }
}

void FileCommands::ExportSound() {
  std::string name = exportSoundName_;
  int32_t filter = 0;
  if (!questions_.RunExportDialog(name, filter)) return;
  constexpr auto kFilterCount = static_cast<int32_t>(std::size(kSaveFormats));
  if (filter < 0 || filter >= kFilterCount) filter = 0;
  exportSoundName_ = name;
  const SaveFormat format = kSaveFormats[filter].Format;
  const std::string file = ExportFileName(name, format);
  if (!MayWrite(file)) return;
  // The four saving formats are written as "Save" writes them.
  const ExportFinishing finishing = IsCommonFormat(format) ? exportFinishing_ : ExportFinishing{};
  const FileResult error =
      core_.ExportSoundAs(file, format, /*replace=*/true, finishing, exportTitle_);
  ShowFileError(error, file);
  if (!error) {
    // The filter's name without its patterns: "FLAC (*.flac)" says "FLAC".
    const std::string kind = kSaveFormats[filter].ExportFilter;
    // A finished file's length is no longer the sound's: the note says how it was finished.
    const std::string how = finishing.IsOff() ? std::to_string(core_.Sound().Count) + " samples"
                                              : FinishingSummary(finishing);
    window_.ShowNote("Exported " + file + " (" + kind.substr(0, kind.find(" (")) + ", " + how +
                     ").");
  }
}

void FileCommands::SetExportFinishing(const ExportFinishing& finishing, const std::string& title) {
  exportFinishing_ = finishing;
  exportTitle_ = title;
}

}  // namespace murmitron
