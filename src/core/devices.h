// What the core needs of the outside world, as small interfaces: the wave-out and MIDI-in
// devices, the device lists, and the window. Real implementations live in audio/ and ui/;
// tests use fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/sound_export.h"

namespace murmitron {

// The number that stands for the system's default device.
inline constexpr int32_t kDefaultDevice = -1;

// One row of a device list: the device's name (at most 31 bytes) and its number.
struct DeviceRow {
  std::string Name;
  int32_t Number = kDefaultDevice;
};

// A device name as a device list row holds it: at most 31 bytes, never half a UTF-8 character.
std::string DeviceRowName(const std::string& name);

// The four device lists of the Options page.
struct DeviceLists {
  std::vector<DeviceRow> WaveOut, WaveIn, MidiOut, MidiIn;
};

inline constexpr uint32_t kEndlessRepeat = 0xFFFFFFFFu;

// A wave-out device that plays one block of mono 16-bit samples from memory, looped or once.
class WaveOutDevice {
 public:
  virtual ~WaveOutDevice() = default;
  // Opens device number (-1: the default) at the given rate. False when it cannot be opened.
  virtual bool Open(int32_t device, int32_t rate, bool allowSynchronous) = 0;
  // Plays bytes of the block at data, repeatCount times back to back (kEndlessRepeat loops).
  // The block stays valid, and is rewritten only between LockBlock and UnlockBlock, until Stop.
  // False when the device refused it.
  virtual bool Submit(const int16_t* data, int32_t bytes, uint32_t repeatCount) = 0;
  // Stops at once and gives the block back. The device may stay open, silent, for the next start.
  virtual void Stop() = 0;
  // Around the core's rewrite of the block a running device is playing, so that the device never
  // plays a half-copied buffer: it may hold its reading meanwhile, or take a copy afterwards.
  virtual void LockBlock() {}
  virtual void UnlockBlock() {}
  // The device was open and is lost (its sound server went away): the next Open makes it anew.
  // The other devices of that server are gone with it.
  virtual bool Lost() const { return false; }
  // The sample of the block the stream has played up to, as the device last reported it (read
  // from any thread); nullopt when it plays nothing. For a cursor that follows what is heard.
  virtual std::optional<int32_t> PlayPosition() const { return std::nullopt; }
};

// MIDI input: open a device with a callback per short message, delivered on another thread.
class MidiInDevice {
 public:
  using MessageHandler = std::function<void(uint8_t status, uint8_t data1, uint8_t data2)>;
  virtual ~MidiInDevice() = default;
  virtual bool Open(int32_t device, MessageHandler handler) = 0;
  virtual bool Start() = 0;
  virtual void Close() = 0;
  // Closes an input whose sound server went away (the wave-out device was lost with it): its
  // client is past closing and is only let go.
  virtual void CloseLost() { Close(); }
};

// The names of the system's devices, for the Options page.
class DeviceCatalog {
 public:
  virtual ~DeviceCatalog() = default;
  virtual std::vector<DeviceRow> WaveOutDevices() = 0;
  virtual std::vector<DeviceRow> WaveInDevices() = 0;
  virtual std::vector<DeviceRow> MidiOutDevices() = 0;
  virtual std::vector<DeviceRow> MidiInDevices() = 0;
};

// The window as the core sees it: what it is told, never asked. Every method has a do-nothing
// default, so the headless renderer and tests need not implement any.
class CoreWindow {
 public:
  virtual ~CoreWindow() = default;
  // The waveform view's polyline was recomputed: draw it now.
  virtual void DrawWave() {}
  // A label's caption changed: repaint it at once.
  virtual void LabelChanged(int32_t /*label*/) {}
  // The error box: caption "Murmitron", error icon, text followed by a full stop.
  virtual void ShowError(const std::string& /*text*/) {}
  // The error box for a file error, with the file it is about (may be empty).
  virtual void ShowFileError(const std::string& text, const std::string& /*file*/) {
    ShowError(text);
  }
  // A preset file was opened or saved under this name, as chosen in a dialog or named from
  // outside (the window's file commands tell it).
  virtual void PresetFileUsed(const std::string& /*path*/) {}
  // The settings now are those of this preset file, as just opened or saved; empty: of no file
  // ("New preset").
  virtual void PresetNamed(const std::string& /*path*/) {}
  // "Save" wrote the sound under this name.
  virtual void SoundSaved(const std::string& /*name*/) {}
  // A message box with its own caption and an error icon ("MMSystem error!", "Error").
  virtual void ShowMessage(const std::string& /*text*/, const std::string& /*caption*/) {}
  // A short note that needs no answer (what an import wrote), shown for a few seconds.
  virtual void ShowNote(const std::string& /*text*/) {}
  // The length choice turned the custom length's bar and label on or off.
  virtual void EnableCustomLength(bool /*enabled*/) {}
  // A render was left pending (MurmitronCore::ChangeRenderingLater): call the core's CatchUp
  // once the input that has arrived meanwhile is handled.
  virtual void RenderPending() {}
  // A MIDI key is waiting: call the core's ProcessMidiKeys on the user-interface thread soon.
  // Called on the MIDI thread.
  virtual void WakeForMidi() {}
};

}  // namespace murmitron
