// The program without a window. The object the window and the command-line renderer talk to:
// it holds the parameter set (the store of control values, the oscillator bank, the sequencer
// patterns, the two drawn curves) and wires the parts that own the rest:
//   RenderPipeline  the render and what it works in (render_pipeline.h)
//   SampleSlots     the two loaded samples (sample_slots.h)
//   Transport       playback of the rendered sound (transport.h)
//   WaveformDrawing the waveform view's polyline (waveform_drawing.h)
//   MidiKeys        note-ons from the MIDI thread (midi_keys.h)
// The commands that span parts are its methods: the render entry (core.cpp), the control
// handlers (handlers.cpp), playback and MIDI (playback.cpp), presets (presets.cpp), the sample
// slot commands and saving (samples.cpp), the oscillator and sequencer commands
// (sequencer.cpp), start-up (startup.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/devices.h"
#include "core/labels.h"
#include "core/midi_keys.h"
#include "core/render_pipeline.h"
#include "core/render_status.h"
#include "core/sample_slots.h"
#include "core/settings_snapshot.h"
#include "core/transport.h"
#include "core/waveform_drawing.h"
#include "files/audio_import.h"
#include "files/file_errors.h"
#include "files/finishing.h"
#include "files/sound_export.h"
#include "params/drawn_curve.h"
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

// The two drawn curves.
enum class CurveId : int32_t {
  kWaveForm,  // "Waveform" page: the custom wave
  kEnvelope,  // "Graphic Env" page: the Graph source
};

// The control a value label shows, if one does (the sample names show none), and the text the
// label's handler writes for that control at a position.
std::optional<ParamId> LabelControl(LabelId id);
std::string LabelTextAt(LabelId id, int32_t position);

// The saving format whose button is checked ("Save" and the renderer's default format).
SaveFormat CheckedSaveFormat(const ParameterStore& store);

class MurmitronCore : private RenderProgress {
 public:
  explicit MurmitronCore(CoreDevices devices = {});
  ~MurmitronCore();
  MurmitronCore(const MurmitronCore&) = delete;
  MurmitronCore& operator=(const MurmitronCore&) = delete;

  // ---- Start-up and teardown (startup.cpp) ----
  // Buffers, selections, device lists, MIDI, oscillator start values, default samples, the
  // first render, the start-up preset.
  void Start();
  // Shuts down, puts everything back as a newly made core has it, and starts again: the core
  // then works as a freshly started program, keeping the memory and the helper thread it has
  // (a run over many presets pays for them once). The window's hooks stay.
  void Restart();
  // Stops playback, closes MIDI input. Safe to call twice; the destructor calls it.
  void Shutdown();

  // ---- The parameter set ----
  // The window binds its controls here; a change the user makes goes into the store, which
  // runs the control's handler. Reads go through ControlValue.
  ParameterStore& Store() { return store_; }
  // A curve as the curve editor edits it.
  DrawnCurve& EditCurve(CurveId id);
  // A stroke on a curve's editor ended: the sound follows the new curve, as after any change.
  void FinishCurveStroke();

  // ---- Rendering ----
  // The "Render" command (F4): renders everything again, "Auto Render" or not.
  void RenderAll();
  // Runs a change whose render may wait: a render it asks for is left pending, and the window is
  // told (CoreWindow::RenderPending). Changes that come before the pending render runs share
  // it, so that a burst of them (a held arrow key, MIDI keys faster than renders) ends in one
  // render of their last state instead of a queue of renders of states already gone.
  void ChangeRenderingLater(const std::function<void()>& change);
  // Runs the pending render, if there is one. The window calls it before every other command, so
  // that each command sees the sound of every change made before it.
  void CatchUp();
  bool RenderIsPending() const { return session_.RenderPending; }
  const SampleBuffer& Sound() const { return pipeline_.Sound(); }
  // Who hears the lamps and the progress bar change (the window; tests counting renders).
  void ListenToStatus(StatusListener listener) { statusListeners_.push_back(std::move(listener)); }
  // What a control shows: a status control its part of the render's status, any other its
  // stored value.
  int32_t ControlValue(ParamId id) const {
    return session_.Status.Value(id).value_or(store_.Get(id));
  }

  // ---- Control handlers and labels (handlers.cpp) ----
  const std::string& Label(LabelId id) const { return session_.Labels[static_cast<size_t>(id)]; }
  // SineGeneratorFrequencyBar received the input focus: its label and the sound catch up.
  void RefreshOscillatorFrequency();

  // ---- Sequencer (sequencer.cpp) ----
  // Moves every step of both patterns by semitones ("+1", "-1", "+12", "-12").
  void Transpose(int32_t semitones);
  // "ToGraph": the sequence as the graphic envelope's curve.
  void CopySequenceToGraph();

  // ---- Playback and MIDI (playback.cpp) ----
  void Play();
  void PlayOnce();
  void Stop();
  // Whether it plays, where the device is, the play buffer and the rate it plays at.
  const Transport& Playback() const { return transport_; }
  const DeviceLists& Devices() const { return session_.Devices; }
  // The row chosen in the wave-out device list, -1 for none (the default device).
  void SelectWaveOutRow(int32_t row);
  // Called on the MIDI thread: queues the key of a note-on.
  void ReceiveMidiMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    midiKeys_.Receive(status, data1, data2);
  }
  // Called on the user-interface thread: retunes and renders for each queued key, in order.
  void ProcessMidiKeys();

  // ---- Presets (presets.cpp) ----
  PresetRecord CapturePreset();
  void NewPreset();
  // Opens and saves a preset file ("Open preset...", "Save preset..." once a name is chosen);
  // the error, if any, is returned.
  FileResult OpenPreset(const std::string& name);
  FileResult SavePreset(const std::string& name);
  // What the last preset opened needs saying (a size that is not the record's), or empty. The
  // window hears it as a note.
  const std::string& PresetNote() const { return session_.PresetNote; }

  // ---- Undo and redo (settings_snapshot.cpp) ----
  // The sound's settings now, with the seed of the sound last rendered. Changes nothing.
  SettingsSnapshot CaptureSettings();
  // Puts the settings back and renders as any change does; a playing loop goes on. Rendered
  // now, the sound is the one the snapshot's seed made (the same settings make the same noise).
  void RestoreSettings(const SettingsSnapshot& snapshot);

  // ---- Sample slots and saving the sound (samples.cpp, audio_files.cpp) ----
  // What each slot holds, and the name of the file it was read from (cut as a preset stores it).
  const SampleSlots& Slots() const { return slots_; }
  // "Open Sample 1" (F10) and "Open Sample 2" (F12) once a file is chosen: load and render.
  void OpenSample(int32_t slot, const std::string& name);
  // Decodes an audio file into a new raw file in the current directory, loads that into the
  // slot as "Open Sample" loads a file, and renders; a note says what was written. A file that
  // cannot be decoded changes nothing and goes to the error box, named. Returns the import.
  AudioImport ImportAudio(int32_t slot, const std::string& source);
  // "Byte swap - sample 1/2".
  void ByteSwapSample(int32_t slot);
  // "Save" and "Save sample": the sound as last rendered, in the checked saving format, under
  // the first free "Snd" + n name in the current directory; an error goes to the error box.
  void SaveSound();
  // The sound's pitch, as files that carry one say it: the MIDI key nearest the frequency of the
  // first active oscillator (key 60 when none sounds a pitch).
  RootNote SoundRootNote() const;
  // Writes the sound as last rendered to `path` in `format`. An existing file is replaced only
  // with `replace`; a name without an extension gets the format's, and is never replaced. A file
  // of an export format is finished as `finishing` says and its tags name the sound `title`
  // (none when empty); the four saving formats refuse any finishing but none.
  FileResult ExportSoundAs(const std::string& path, SaveFormat format, bool replace,
                           const ExportFinishing& finishing = {}, const std::string& title = {});

  // ---- Waveform view (waveform_drawing.h) ----
  WaveformDrawing& Waveform() { return waveform_; }

 private:
  // Tests read the render's records, the bank, the patterns and the start-up preset through it.
  friend class CoreProbe;
  // The core's own helpers that drive it as a user does (the mutation, the sound set-up).
  friend class CoreInside;

  // The render entry every change calls: nothing while the render-suppress counter is up;
  // only the waveform view while "Auto Render" is off.
  void Render();
  // The filtered oscillators or the noise changed: the next render renders them again.
  void MarkOscillatorsStale() { pipeline_.MarkOscillatorsStale(); }
  // The editing controls into the selected oscillator.
  void StoreOscillatorControls();
  // Applies a record; renders nothing (the caller renders once afterwards).
  void ApplyPreset(const PresetRecord& record);
  // Loads a raw sample file into a slot; no message, no render.
  void LoadSample(int32_t slot, const std::string& name);
  RenderInputs Inputs();
  void SetLabel(LabelId id, std::string text);
  // The parameter copy alone: the engine's records from the controls (the render runs it).
  void CopyParameters();
  // Recomputes the waveform view's polyline and asks the window to draw it.
  void RedrawWaveform();
  // The selected oscillator into the editing controls; oscillator n (0..9) or pattern n (0..1)
  // shown, rendering nothing.
  void ShowSelectedOscillator();
  void SelectOscillator(int32_t n);
  void SelectPattern(int32_t n);
  // Applies a record, its samples loaded from the given names; renders nothing and leaves
  // playback alone.
  void ApplySettings(const PresetRecord& record,
                     const std::array<std::string, kSampleSlotCount>& sampleNames);
  // The render's progress, as the window's progress bar shows it.
  void StageReached(RenderStage stage) override;
  // Sets a part of the status and tells the listeners when it changed.
  template <typename T>
  void ShowStatus(T RenderStatus::*part, T value, ParamId shownBy);

  // handlers.cpp and playback.cpp
  void HandleControl(ParamId id);
  void RunSteps(uint8_t steps);
  void ChooseLength();
  void ApplyPlaybackRate();
  void RetuneToKey(uint8_t key);

  // presets.cpp and samples.cpp
  // The error box, when there is an error and a window; file names the file it is about.
  void ShowFileError(const FileResult& result, const std::string& file);
  // Reloads a preset's sample by its stored name, or by its bare name in the current directory.
  void ReloadSample(int32_t slot, const std::string& stored);

  // startup.cpp
  void FillDeviceLists();
  // "Save" without the error box: the written name or the error.
  SoundExport WriteSound();

  // What a session changes, as a newly made core has it: Restart puts it all back at once.
  struct Session {
    OscillatorBank Bank;
    SequencerPatterns Patterns;
    WaveformView View;
    DeviceLists Devices;
    std::array<std::string, kLabelCount> Labels = InitialLabels();
    bool ForceRender = false;
    bool RenderLater = false;    // inside ChangeRenderingLater
    bool RenderPending = false;  // a render was asked for there and has not run yet
    bool CustomLengthEnabled = true;
    PresetRecord StartupPreset;
    std::string PresetNote;  // what the last preset opened needed saying
    RenderStatus Status;
  };

  // The parts below keep their memory, their helper thread and the window's hooks over a
  // restart: Start puts their content back (slots, render, playback, MIDI), Restart the store
  // and the curves.
  CoreDevices outside_;
  ParameterStore store_;
  DrawnCurve waveFormCurve_, envelopeCurve_;
  SampleSlots slots_;
  RenderPipeline pipeline_;
  Transport transport_;
  MidiKeys midiKeys_;
  std::vector<StatusListener> statusListeners_;
  Session session_;
  // Draws the session's view.
  WaveformDrawing waveform_{session_.View, store_, pipeline_, outside_.Window};
};

}  // namespace murmitron
