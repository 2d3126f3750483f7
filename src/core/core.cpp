#include "core/murmitron_core.h"
#include "engine/sample_mix.h"

namespace murmitron {

MurmitronCore::MurmitronCore(CoreDevices devices)
    : outside_(devices),
      transport_(store_, devices.WaveOut, devices.Window),
      midiKeys_(devices.MidiIn, [window = devices.Window] {
        if (window != nullptr) window->WakeForMidi();
      }) {
  store_.SetHandler([this](ParamId id) { HandleControl(id); });
}

MurmitronCore::~MurmitronCore() { Shutdown(); }

DrawnCurve& MurmitronCore::EditCurve(CurveId id) {
  return id == CurveId::kWaveForm ? waveFormCurve_ : envelopeCurve_;
}

// The custom wave shapes the oscillators, so they render again.
void MurmitronCore::FinishCurveStroke() {
  MarkOscillatorsStale();
  Render();
}

void MurmitronCore::SetLabel(LabelId id, std::string text) {
  std::string& label = session_.Labels[static_cast<size_t>(id)];
  if (label == text) return;
  label = std::move(text);
  if (outside_.Window != nullptr) outside_.Window->LabelChanged(static_cast<int32_t>(id));
}

RenderInputs MurmitronCore::Inputs() {
  return {store_, session_.Bank, session_.Patterns, waveFormCurve_.Curve(), envelopeCurve_.Curve(), slots_};
}

// The copy also stores the step controls into the current pattern and the editing controls into
// the selected oscillator, so that the render hears what the controls show.
void MurmitronCore::CopyParameters() {
  murmitron::GetSequencerNotes(store_, session_.Patterns, session_.Patterns.Current);
  StoreOscillatorControls();
  pipeline_.CopyParameters(Inputs());
}

void MurmitronCore::Render() {
  if (store_.RenderSuppress() > 0) return;
  if (session_.RenderLater) {
    // The copy into the oscillator bank and the pattern happens now, as the render would do it:
    // a change after this one (a MIDI key showing the oscillator again) builds on it.
    CopyParameters();
    if (!session_.RenderPending && outside_.Window != nullptr) outside_.Window->RenderPending();
    session_.RenderPending = true;
    return;
  }
  if (!store_.Checked(ParamId::AutoRegenerateCheckBox) && !session_.ForceRender) {
    RedrawWaveform();
    return;
  }
  session_.ForceRender = false;
  // The lamps and the progress bar are status controls the window shows from the store; they
  // are set here, around the render, which itself reads the settings unchanged and reports.
  store_.Set(ParamId::RenderingRadioButton, 1);
  CopyParameters();
  pipeline_.Run(Inputs(), *this);
  transport_.Publish(Sound());
  RedrawWaveform();
  store_.Set(ParamId::PeakCheckButton, ReachesPeak(PlayBuffer(), PlayLength()) ? 1 : 0);
  store_.Set(ParamId::RenderingRadioButton, 0);
}

void MurmitronCore::StageReached(RenderStage stage) { store_.Set(ParamId::RenderProgressBar, stage); }

void MurmitronCore::ChangeRenderingLater(const std::function<void()>& change) {
  struct Scope {
    bool& flag;
    explicit Scope(bool& later) : flag(later) { flag = true; }
    ~Scope() { flag = false; }
  } scope(session_.RenderLater);
  change();
}

void MurmitronCore::CatchUp() {
  if (!session_.RenderPending) return;
  session_.RenderPending = false;
  Render();
}

void MurmitronCore::RenderAll() {
  session_.ForceRender = true;
  MarkOscillatorsStale();
  Render();
}

void MurmitronCore::RedrawWaveform() {
  CopyParameters();
  session_.View.Update(store_, Sound(), Modulators(), pipeline_.Random());
  if (outside_.Window != nullptr) outside_.Window->DrawWave();
}

void MurmitronCore::ResizeWaveform(int32_t width, int32_t height) {
  if (width == session_.View.Width() && height == session_.View.Height()) return;
  session_.View.Resize(width, height);
  session_.View.Update(store_, Sound(), Modulators(), pipeline_.Random());
  if (outside_.Window != nullptr) outside_.Window->DrawWave();
}

}  // namespace murmitron
