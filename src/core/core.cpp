#include "core/murmitron_core.h"
#include "engine/sample_mix.h"

namespace murmitron {

MurmitronCore::MurmitronCore(CoreDevices devices)
    : outside_(devices),
      transport_(store_, devices.WaveOut, devices.Window),
      midiKeys_(devices.MidiIn, [window = devices.Window] {
        if (window != nullptr) window->WakeForMidi();
      }) {
  ResetLabels();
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
  std::string& label = labels_[static_cast<size_t>(id)];
  if (label == text) return;
  label = std::move(text);
  if (outside_.Window != nullptr) outside_.Window->LabelChanged(static_cast<int32_t>(id));
}

RenderInputs MurmitronCore::Inputs() {
  return {store_, bank_, patterns_, waveFormCurve_.Curve(), envelopeCurve_.Curve(), slots_};
}

// The copy also stores the step controls into the current pattern and the editing controls into
// the selected oscillator, so that the render hears what the controls show.
void MurmitronCore::CopyParameters() {
  murmitron::GetSequencerNotes(store_, patterns_, patterns_.Current);
  StoreOscillatorControls();
  pipeline_.CopyParameters(Inputs());
}

void MurmitronCore::Render() {
  if (store_.RenderSuppress() > 0) return;
  if (renderLater_) {
    // The copy into the oscillator bank and the pattern happens now, as the render would do it:
    // a change after this one (a MIDI key showing the oscillator again) builds on it.
    CopyParameters();
    if (!renderPending_ && outside_.Window != nullptr) outside_.Window->RenderPending();
    renderPending_ = true;
    return;
  }
  if (!store_.Checked(ParamId::AutoRegenerateCheckBox) && !forceRender_) {
    RedrawWaveform();
    return;
  }
  forceRender_ = false;
  store_.Set(ParamId::RenderingRadioButton, 1);
  CopyParameters();
  pipeline_.Run(Inputs());
  transport_.Publish(Sound());
  RedrawWaveform();
  store_.Set(ParamId::PeakCheckButton, ReachesPeak(PlayBuffer(), PlayLength()) ? 1 : 0);
  store_.Set(ParamId::RenderingRadioButton, 0);
}

void MurmitronCore::ChangeRenderingLater(const std::function<void()>& change) {
  struct Scope {
    bool& flag;
    explicit Scope(bool& later) : flag(later) { flag = true; }
    ~Scope() { flag = false; }
  } scope(renderLater_);
  change();
}

void MurmitronCore::CatchUp() {
  if (!renderPending_) return;
  renderPending_ = false;
  Render();
}

void MurmitronCore::RenderAll() {
  forceRender_ = true;
  MarkOscillatorsStale();
  Render();
}

void MurmitronCore::RedrawWaveform() {
  CopyParameters();
  view_.Update(store_, Sound(), Modulators(), pipeline_.Random());
  if (outside_.Window != nullptr) outside_.Window->DrawWave();
}

void MurmitronCore::ShowWaveformRange(int32_t begin, int32_t end) {
  view_.SetVisibleRange(begin, end);
  view_.Update(store_, Sound(), Modulators(), pipeline_.Random());
  if (outside_.Window != nullptr) outside_.Window->DrawWave();
}

void MurmitronCore::ResizeWaveform(int32_t width, int32_t height) {
  if (width == view_.Width() && height == view_.Height()) return;
  view_.Resize(width, height);
  view_.Update(store_, Sound(), Modulators(), pipeline_.Random());
  if (outside_.Window != nullptr) outside_.Window->DrawWave();
}

}  // namespace murmitron
