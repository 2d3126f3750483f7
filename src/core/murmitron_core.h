// The program without a window: the state the main window owns and everything it does with it
// (rendering, the parameter copy, control handlers and labels, the oscillator and pattern
// switches, the sequencer commands, playback and MIDI logic, the waveform view's values,
// start-up and teardown). A window binds to it through the parameter store and CoreWindow.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/devices.h"
#include "core/labels.h"
#include "engine/fast_oscillator.h"
#include "engine/graph_curve.h"
#include "engine/modulation.h"
#include "engine/note_table.h"
#include "engine/random.h"
#include "engine/reverb_plan.h"
#include "engine/sample_buffer.h"
#include "engine/worker_pair.h"
#include "files/file_errors.h"
#include "files/sound_export.h"
#include "params/oscillator_bank.h"
#include "params/parameter_store.h"
#include "params/preset_record.h"
#include "params/sequencer_patterns.h"

namespace murmitron {

// The devices and the window the core talks to; any may be null (nothing then happens there).
struct CoreDevices {
  WaveOutDevice* WaveOut = nullptr;
  MidiInDevice* MidiIn = nullptr;
  DeviceCatalog* Catalog = nullptr;
  CoreWindow* Window = nullptr;
};

// The waveform view's drawing surface and one point of its polyline.
inline constexpr int32_t kWaveViewWidth = 553;
inline constexpr int32_t kWaveViewHeight = 73;
struct WavePoint {
  int32_t X = 0;
  int32_t Y = 0;
};

class MurmitronCore {
 public:
  explicit MurmitronCore(CoreDevices devices = {});
  ~MurmitronCore();
  MurmitronCore(const MurmitronCore&) = delete;
  MurmitronCore& operator=(const MurmitronCore&) = delete;

  // ---- Start-up and teardown (startup.cpp) ----
  // The main window's creation: buffers, selections, device lists, MIDI, oscillator start
  // values, default samples, the first render, the start-up preset.
  void FormCreate();
  // Stops playback, closes MIDI input. Safe to call twice; the destructor calls it.
  void FormDestroy();

  // ---- Rendering (render.cpp, init_envelopers.cpp) ----
  void GenerateSoundBuf();
  void InitEnvelopers();
  void FillModulationBuffer(int32_t source);
  void MixSamples();
  void MixSynthesized();
  void CheckIfOverdriven();
  // "Auto Render" clicked; "Render" button and menu item (F4).
  void AutoRegenerateCheckBoxClick();
  void RegenerateButtonClick();
  void RenderClick() { RegenerateButtonClick(); }

  // ---- Control handlers and labels (handlers.cpp, labels.cpp) ----
  // The one dispatcher the parameter store calls for every control's change or click.
  void HandleControl(ParamId id);
  // SineGeneratorFrequencyBar received the input focus.
  void SineGeneratorFrequencyBarEnter();
  const std::string& Label(LabelId id) const { return labels_[static_cast<size_t>(id)]; }
  void SetLabel(LabelId id, std::string text);

  // ---- Oscillator bank and sequencer (oscillators.cpp, sequencer.cpp) ----
  void GetOscillatorParams();
  void SetOscillatorParams();
  void SelectOscillator(int32_t n);  // Oscillator1RadioButtonClick .. Oscillator10RadioButtonClick
  void GetSequencerNotes(int32_t pattern);
  void SetSequencerNotes(int32_t pattern);
  void SelectPattern(int32_t n);      // Pattern1RadioButtonClick, Pattern2RadioButtonClick
  void Transpose(int32_t semitones);  // "+1", "-1", "+12", "-12"
  void ToGraphButtonClick();

  // ---- Playback and MIDI (playback.cpp, midi.cpp) ----
  void PlayClick();
  void PlayOnce1Click();
  void StopClick();
  // Stops playback; the window then closes, which ends the program.
  void Exit1Click();
  void FrequencyBarChange();
  bool Playing() const { return playing_; }
  // The row chosen in the wave-out device list, -1 for none.
  int32_t SelectedWaveOutRow = -1;
  void OpenMidi();
  void CloseMidi();
  // Called on the MIDI thread: filters note-ons and queues their keys.
  void MidiMessage(uint8_t status, uint8_t data1, uint8_t data2);
  // Called on the user-interface thread: retunes and renders for each queued key, in order.
  void ProcessMidiKeys();

  // ---- Presets (presets.cpp) ----
  void GetPreset(PresetRecord& record);
  // Applies a record; renders nothing (the caller renders once afterwards).
  void SetPreset(const PresetRecord& record);
  void Newpreset1Click();
  void Open1Click();        // "Open preset..." (F3): asks the window for a name
  void Savepreset1Click();  // "Save preset..." (F2)
  // The work of the two file commands once a name is chosen; the error, if any, is returned
  // (the menu commands show it in the error box).
  FileResult OpenPreset(const std::string& name);
  FileResult SavePreset(const std::string& name);
  PresetRecord StartupPreset;  // captured once at the end of start-up

  // ---- Sample slots and saving the sound (samples.cpp) ----
  // Loads a raw sample file into a slot; no message, no render.
  void LoadSample1(const std::string& name);
  void LoadSample2(const std::string& name);
  void OpenSample1Click();  // F10
  void OpenSample2Click();  // F12
  void Byteswapsample1Click();
  void Byteswapsample2Click();
  // "Save" and "Save sample": the sound as last rendered, in the checked saving format, under
  // the first free "Snd" + n name in the current directory; an error goes to the error box.
  void SaveButtonClick();
  // The same without the error box: the written name or the error.
  SoundExport SaveSoundFile();
  SaveFormat CheckedSaveFormat() const;
  std::string StoredSampleName1, StoredSampleName2;  // at most 100 bytes, empty after a failure
  // The file names the three dialogs remember between uses.
  std::string OpenSampleDialogName, OpenPresetDialogName, SavePresetDialogName;

  // ---- Waveform view (waveform_view.cpp) ----
  // Recomputes the polyline and asks the window to draw it.
  void WavePaintBoxPaint();
  void ViewTrackBarChange();
  // W + 1 points, column i at X = i.
  const std::vector<WavePoint>& WavePolyline() const { return wavePolyline_; }

  // ---- State the main window owns ----
  ParameterStore Store;
  OscillatorBank Bank;
  SequencerPatterns Patterns;
  GraphCurve WaveFormCurve;  // "Waveform" page: the custom wave
  GraphCurve EnvelopeCurve;  // "Graphic Env" page: the Graph source
  ModulatorParams Modulators;
  CustomWaveTable CustomWave{};
  RandomGenerator Random;

  // The render's helper thread and scratch, made at start-up so a render allocates nothing.
  WorkerPair Workers;
  OscillatorRenderer FastOscillators{Workers};
  ReverbPlan Reverb{Workers};
  // Renders through the straightforward arithmetic the quick paths are checked against.
  bool StraightforwardRender = false;

  // The six buffers, allocated once; never reallocated.
  SampleStorage Slot1Storage, Slot2Storage, SoundStorage, ModulationStorage, PreRenderStorage,
      PlayStorage;
  SampleBuffer& Slot1() { return Slot1Storage.Buffer(); }
  SampleBuffer& Slot2() { return Slot2Storage.Buffer(); }
  SampleBuffer& Sound() { return SoundStorage.Buffer(); }
  SampleBuffer& ModulationBuffer() { return ModulationStorage.Buffer(); }
  SampleBuffer& PreRender() { return PreRenderStorage.Buffer(); }
  int16_t* PlayBuffer() { return PlayStorage.Buffer().Samples; }
  int32_t PlayLength = 0;

  bool OscillatorRerender = false;  // re-render the filtered oscillators and the noise
  bool ForceRender = false;         // render although "Auto Render" is off
  int32_t SampleGain1 = 0, SampleGain2 = 0;
  // Whether SilenceLengthScrollBar and SilenceLengthLabel take input: the length choice turns
  // them off unless it is "Custom".
  bool SilenceLengthEnabled = true;

  // The four device lists of the Options page.
  std::vector<DeviceRow> WaveOutRows, WaveInRows, MidiOutRows, MidiInRows;

 private:
  CoreDevices devices_;
  std::array<std::string, kLabelCount> labels_;
  bool playing_ = false;
  bool midiOpen_ = false;
  std::mutex midiMutex_;
  std::deque<uint8_t> midiKeys_;
  std::vector<WavePoint> wavePolyline_;

  // Helpers of render.cpp, init_envelopers.cpp and waveform_view.cpp.
  // Copies the sound into the play buffer, restarting a running playback when the length
  // changed since oldLength and locking the device's block when it did not.
  void PublishSound(int32_t oldLength);

  // Helpers of handlers.cpp, labels.cpp, oscillators.cpp and sequencer.cpp.

  // Helpers of presets.cpp and samples.cpp.
  // Shows a file dialog at the name it remembers; when the user confirms, remembers the chosen
  // name and makes its folder the current directory.
  bool ChooseFile(FileDialogKind kind, std::string& remembered);
  // The error box, when there is an error and a window.
  void ShowFileError(const FileResult& result);

  // Helpers of startup.cpp, playback.cpp and midi.cpp.
  void FillDeviceLists();
  void StartPlayback(bool once);
  int32_t SelectedWaveOutDevice() const;
  void RetuneToKey(uint8_t key);
};

}  // namespace murmitron
