// The window's file commands: a file dialog or a question first, then the core's command with
// the path. The names the dialogs start at and the current directory are the window's: a
// confirmed dialog, or a file dropped on a sample slot, makes its folder the current directory,
// where sounds are saved and imports written. No toolkit here, so the commands run without a
// window in tests.
#pragma once

#include <cstdint>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

enum class FileDialogKind : int32_t {
  kOpenSample,   // "Sample files|*.smp;*.wav;*.pcm|All files (*.*)|*.*"
  kOpenPreset,   // "Murmitron presets|*.mrp"
  kSavePreset,   // "Murmitron presets|*.mrp"
  kImportAudio,  // the audio files the library reads, and all files
};

// What the file commands ask the user.
class FileQuestions {
 public:
  virtual ~FileQuestions() = default;
  // Shows a file dialog starting at fileName; true with the chosen (full) name when the user
  // confirms, false when cancelled. It asks nothing about replacing: the command asks that for
  // the name it writes in the end.
  virtual bool RunFileDialog(FileDialogKind kind, std::string& fileName) = 0;
  // The export dialog: true with the chosen (full) name and the index of the chosen filter in
  // kSaveFormats when the user confirms.
  virtual bool RunExportDialog(std::string& fileName, int32_t& filter) = 0;
  // A file of this name exists: true when the user agrees to replace it.
  virtual bool ConfirmReplace(const std::string& file) = 0;
};

class FileCommands {
 public:
  // Errors, notes and the preset files used go to window.
  FileCommands(MurmitronCore& core, FileQuestions& questions, CoreWindow& window)
      : core_(core), questions_(questions), window_(window) {}

  // "Open preset..." (F3) and "Save preset..." (F2).
  void OpenPreset();
  void SavePreset();
  // Opens a preset named from outside (the command line, a recent preset, a drop) as if chosen
  // in the dialog: the next "Open preset..." starts there. The error, if any, is returned.
  FileResult OpenNamedPreset(const std::string& name);
  // "Open Sample 1" (F10) and "Open Sample 2" (F12).
  void LoadSample(int32_t slot);
  // "Import audio into sample 1/2...".
  void ImportAudio(int32_t slot);
  // "Export sound as...": a file written goes to the window's note.
  void ExportSound();
  // How the export finishes a file of an export format (the four saving formats never), and
  // the title the file's tags then give the sound; off until set.
  void SetExportFinishing(const ExportFinishing& finishing, const std::string& title);
  // A file dropped on a slot: a raw file (".smp", or anything the audio library does not
  // recognise) loads as "Open Sample" loads it, any other audio file is imported. Its folder
  // becomes the current directory, as confirming a file dialog makes it.
  void DropFileOnSlot(int32_t slot, const std::string& path);

 private:
  // Shows a file dialog at the name it remembers; when the user confirms, remembers the chosen
  // name and makes its folder the current directory.
  bool ChooseFile(FileDialogKind kind, std::string& remembered);
  // True when nothing has the name, or when the user agrees to replace what has it.
  bool MayWrite(const std::string& name);
  void ShowFileError(const FileResult& result, const std::string& file);
  // The core opens the preset; the next "Save preset..." starts there.
  FileResult OpenPresetFile(const std::string& name);
  // A preset file was opened or saved: the window lists it and names the settings after it.
  void PresetFileUsed(const FileResult& result, const std::string& name);

  MurmitronCore& core_;
  FileQuestions& questions_;
  CoreWindow& window_;
  // The file names the dialogs remember between uses.
  std::string openSampleName_, openPresetName_, savePresetName_, importAudioName_, exportSoundName_;
  ExportFinishing exportFinishing_;
  std::string exportTitle_;
};

}  // namespace murmitron
