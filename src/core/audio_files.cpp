// Common audio files in and out of the program: importing into a sample slot and exporting the
// sound in a format chosen by name.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/murmitron_core.h"
#include "files/audio_codec.h"
#include "files/finished_export.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

constexpr char kCurrentDirectory[] = ".";
// The oscillator's relative frequency counts in thousandths.
constexpr double kPerMille = 1000.0;

// The name a slot loads, so that a preset finds it again wherever the program is started.
std::string AbsoluteName(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute.lexically_normal().string();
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

RootNote MurmitronCore::SoundRootNote() const {
  for (const OscillatorParams& oscillator : session_.Bank.Oscillators) {
    if (oscillator.Active == 0 || oscillator.Frequency <= 0) continue;
    return RootNoteOf(oscillator.Frequency * (oscillator.RelativeFrequency / kPerMille));
  }
  return kNoPitch;
}

FileResult MurmitronCore::ExportSoundAs(const std::string& path, SaveFormat format, bool replace,
                                        const ExportFinishing& finishing,
                                        const std::string& title) {
  const std::string name = ExportFileName(path, format);
  // A replace agreed to was about the name given, not this one.
  if (name != path) replace = false;
  bool taken = false;
  FileResult error =
      WriteExportFile(name, format, Sound(), replace, taken, SoundRootNote(), finishing, title);
  if (error) error->Text = "Cannot write " + BareFileName(name) + ": " + error->Text;
  return error;
}

}  // namespace murmitron
