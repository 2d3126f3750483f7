// Recording stand-ins for the devices and the window, for tests of the logic around them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/devices.h"
#include "ui/file_commands.h"

namespace murmitron {

class FakeWaveOut : public WaveOutDevice {
 public:
  struct Opened {
    int32_t Device, Rate;
    bool AllowSynchronous;
  };
  struct Submitted {
    const int16_t* Data;
    int32_t Bytes;
    uint32_t RepeatCount;
  };
  bool OpenSucceeds = true;
  bool SubmitSucceeds = true;
  std::vector<Opened> Opens;
  std::vector<Submitted> Submits;
  int32_t Stops = 0;
  int32_t Locks = 0, Unlocks = 0;
  bool IsOpen = false;

  bool Open(int32_t device, int32_t rate, bool allowSynchronous) override {
    Opens.push_back({device, rate, allowSynchronous});
    IsOpen = OpenSucceeds;
    return OpenSucceeds;
  }
  bool Submit(const int16_t* data, int32_t bytes, uint32_t repeatCount) override {
    Submits.push_back({data, bytes, repeatCount});
    return SubmitSucceeds;
  }
  void Stop() override {
    ++Stops;
    IsOpen = false;
  }
  void LockBlock() override { ++Locks; }
  void UnlockBlock() override { ++Unlocks; }
  // What the device reports as played while it is open.
  std::optional<int32_t> Position;
  std::optional<int32_t> PlayPosition() const override { return IsOpen ? Position : std::nullopt; }
};

class FakeMidiIn : public MidiInDevice {
 public:
  bool OpenSucceeds = true;
  bool StartSucceeds = true;
  int32_t OpenedDevice = -100;
  int32_t Closes = 0;
  MessageHandler Handler;

  bool Open(int32_t device, MessageHandler handler) override {
    OpenedDevice = device;
    if (OpenSucceeds) Handler = std::move(handler);
    return OpenSucceeds;
  }
  bool Start() override { return StartSucceeds; }
  void Close() override { ++Closes; }
};

class FakeCatalog : public DeviceCatalog {
 public:
  std::vector<DeviceRow> WaveOut, WaveIn, MidiOut, MidiIn;
  std::vector<DeviceRow> WaveOutDevices() override { return WaveOut; }
  std::vector<DeviceRow> WaveInDevices() override { return WaveIn; }
  std::vector<DeviceRow> MidiOutDevices() override { return MidiOut; }
  std::vector<DeviceRow> MidiInDevices() override { return MidiIn; }
};

class FakeWindow : public CoreWindow, public FileQuestions {
 public:
  int32_t Draws = 0;
  std::vector<int32_t> ChangedLabels;
  std::vector<std::string> Errors;
  std::vector<std::pair<std::string, std::string>> Messages;
  std::vector<std::string> Notes;
  std::vector<std::string> UsedPresets;
  std::vector<std::string> NamedPresets;  // "" for "New preset"
  // The files asked about before replacing them, and the user's answer to each.
  std::vector<std::string> ReplaceQuestions;
  bool ReplaceAnswer = false;
  int32_t Wakes = 0;
  // The export dialog's filter, when DialogAnswer confirms it.
  int32_t ExportFilterAnswer = 0;
  // Each file dialog records its kind and the name it starts at, then confirms DialogAnswer,
  // or is cancelled when that is empty.
  std::vector<std::pair<FileDialogKind, std::string>> Dialogs;
  std::string DialogAnswer;

  void DrawWave() override { ++Draws; }
  void LabelChanged(int32_t label) override { ChangedLabels.push_back(label); }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    Messages.push_back({text, caption});
  }
  bool RunFileDialog(FileDialogKind kind, std::string& fileName) override {
    Dialogs.push_back({kind, fileName});
    if (DialogAnswer.empty()) return false;
    fileName = DialogAnswer;
    return true;
  }
  bool RunExportDialog(std::string& fileName, int32_t& filter) override {
    if (DialogAnswer.empty()) return false;
    fileName = DialogAnswer;
    filter = ExportFilterAnswer;
    return true;
  }
  void ShowNote(const std::string& text) override { Notes.push_back(text); }
  void PresetFileUsed(const std::string& path) override { UsedPresets.push_back(path); }
  void PresetNamed(const std::string& path) override { NamedPresets.push_back(path); }
  bool ConfirmReplace(const std::string& file) override {
    ReplaceQuestions.push_back(file);
    return ReplaceAnswer;
  }
  void WakeForMidi() override { Wakes++; }

  // The name the next dialog that command opens starts at: the dialog is cancelled.
  template <typename Command>
  std::string NextDialogStart(Command command) {
    const std::string answer = DialogAnswer;
    DialogAnswer.clear();
    command();
    DialogAnswer = answer;
    const std::string start = Dialogs.back().second;
    Dialogs.pop_back();
    return start;
  }
};

}  // namespace murmitron
