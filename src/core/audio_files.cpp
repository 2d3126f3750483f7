// Common audio files in and out of the program: importing into a sample slot (from the menu or
// a drop) and exporting the sound in a format chosen by name.
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "core/murmitron_core.h"
#include "files/audio_codec.h"
#include "files/finished_export.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

constexpr char kCurrentDirectory[] = ".";
constexpr char kRawExtension[] = ".smp";
// The oscillator's relative frequency counts in thousandths.
constexpr double kPerMille = 1000.0;

// The name a slot loads, so that a preset finds it again wherever the program is started.
std::string AbsoluteName(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute.lexically_normal().string();
}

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

AudioImport MurmitronCore::ImportAudio(int32_t slot, const std::string& source) {
  AudioImport result = ImportAudioFile(source, kCurrentDirectory);
  if (result.Error) {
    if (!result.NoAudio) {
      result.Error->Text = "Cannot import " + BareFileName(source) + ": " + result.Error->Text;
    }
    ShowFileError(result.Error, source);
    return result;
  }
  LoadSample(slot, AbsoluteName(result.Name));
  MarkOscillatorsStale();
  Render();
  if (outside_.Window != nullptr) outside_.Window->ShowNote(ImportReport(source, result));
  return result;
}

void MurmitronCore::ChooseAndImportAudio(int32_t slot) {
  if (ChooseFile(FileDialogKind::kImportAudio, session_.ImportAudioDialogName)) {
    ImportAudio(slot, session_.ImportAudioDialogName);
  }
}

void MurmitronCore::DropFileOnSlot(int32_t slot, const std::string& path) {
  ChangeToFolderOf(path);
  if (!HasExtension(path, kRawExtension) && IsDecodableAudioFile(path)) {
    ImportAudio(slot, path);
    return;
  }
  LoadSample(slot, path);
  MarkOscillatorsStale();
  Render();
}

RootNote MurmitronCore::SoundRootNote() const {
  for (const OscillatorParams& oscillator : session_.Bank.Oscillators) {
    if (oscillator.Active == 0 || oscillator.Frequency <= 0) continue;
    return RootNoteOf(oscillator.Frequency * (oscillator.RelativeFrequency / kPerMille));
  }
  return kNoPitch;
}

std::string MurmitronCore::ExportFileName(const std::string& path, SaveFormat format) {
  if (BareFileName(path).find('.') != std::string::npos) return path;
  return path + SoundExtension(format);
}

FileResult MurmitronCore::ExportSoundAs(const std::string& path, SaveFormat format, bool replace) {
  const std::string name = ExportFileName(path, format);
  // A replace agreed to was about the name given, not this one.
  if (name != path) replace = false;
  bool taken = false;
  FileResult error = WriteExportFile(name, format, Sound(), replace, taken, SoundRootNote(),
                                     FinishingFor(format), session_.ExportTitle);
  if (error) error->Text = "Cannot write " + BareFileName(name) + ": " + error->Text;
  return error;
}

void MurmitronCore::SetExportFinishing(const ExportFinishing& finishing, const std::string& title) {
  session_.Finishing = finishing;
  session_.ExportTitle = title;
}

ExportFinishing MurmitronCore::FinishingFor(SaveFormat format) const {
  return IsCommonFormat(format) ? session_.Finishing : ExportFinishing{};
}

void MurmitronCore::ChooseAndExportSound() {
  if (outside_.Window == nullptr) return;
  std::string name = session_.ExportSoundDialogName;
  int32_t filter = 0;
  if (!outside_.Window->RunExportDialog(name, filter)) return;
  constexpr auto kFilterCount = static_cast<int32_t>(std::size(kSaveFormats));
  if (filter < 0 || filter >= kFilterCount) filter = 0;
  session_.ExportSoundDialogName = name;
  const SaveFormat format = kSaveFormats[filter].Format;
  const std::string file = ExportFileName(name, format);
  if (!MayWrite(file)) return;
  const FileResult error = ExportSoundAs(file, format, /*replace=*/true);
  ShowFileError(error, file);
  if (!error) {
    // The filter's name without its patterns: "FLAC (*.flac)" says "FLAC".
    const std::string kind = kSaveFormats[filter].ExportFilter;
    // A finished file's length is no longer the sound's: the note says how it was finished.
    const ExportFinishing finishing = FinishingFor(format);
    const std::string how = finishing.IsOff() ? std::to_string(Sound().Count) + " samples"
                                              : FinishingSummary(finishing);
    outside_.Window->ShowNote("Exported " + file + " (" + kind.substr(0, kind.find(" (")) + ", " +
                              how + ").");
  }
}

}  // namespace murmitron
