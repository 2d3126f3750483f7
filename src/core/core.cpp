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
  transport_.OnDeviceLost([this] { midiKeys_.CloseLost(); }, [this] { midiKeys_.Open(); });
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
  return {store_, session_.Bank, session_.Patterns, waveFormCurve_.Curve(), envelopeCurve_.Curve(),
          slots_};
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
  ShowStatus(&RenderStatus::Rendering, true, ParamId::RenderingRadioButton);
  CopyParameters();
  pipeline_.Run(Inputs(), *this);
  transport_.Publish(Sound());
  RedrawWaveform();
  ShowStatus(&RenderStatus::Overdriven,
             ReachesPeak(transport_.PlayBuffer(), transport_.PlayLength()),
             ParamId::PeakCheckButton);
  ShowStatus(&RenderStatus::Rendering, false, ParamId::RenderingRadioButton);
}

void MurmitronCore::StageReached(RenderStage stage) {
  ShowStatus(&RenderStatus::Stage, static_cast<int32_t>(stage), ParamId::RenderProgressBar);
}

template <typename T>
void MurmitronCore::ShowStatus(T RenderStatus::*part, T value, ParamId shownBy) {
  if (session_.Status.*part == value) return;
  session_.Status.*part = value;
  for (const StatusListener& listener : statusListeners_) listener(shownBy);
}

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
  waveform_.Redraw();
}

}  // namespace murmitron
