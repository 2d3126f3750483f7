// Sample file bytes from anywhere: loaded into both slots through the program's loader, byte
// swapped, mixed with the slot deciding the sound's length, played as an oscillator waveform,
// and shown in every view of the waveform display. The file's first bytes also pick the mix, so
// the fuzzer steers them as it changes the file.
#include <cstddef>
#include <cstdint>

#include "core/sound_setup.h"
#include "core_probe.h"
#include "fuzz_support.h"

namespace {

using murmitron::CoreProbe;
using murmitron::kSlot1;
using murmitron::kSlot2;
using murmitron::MurmitronCore;
using murmitron::ParamId;

constexpr char kSampleName[] = "sample.smp";

// SampleLengthComboBox items that take a slot's length.
constexpr int32_t kLengthItems[] = {0, 1};
// A byte reaches the sample frequency bar's whole range in steps of this.
constexpr int32_t kFrequencyStep = 4;
// A byte reaches 0..10200 Hz for the oscillator that plays a slot.
constexpr int32_t kOscillatorFrequencyStep = 40;

// The byte at `at`, or 0 past the end.
uint8_t ByteAt(const uint8_t* data, size_t size, size_t at) { return at < size ? data[at] : 0; }

enum Choice : uint8_t {
  kSwapSlot1 = 1 << 0,
  kSwapSlot2 = 1 << 1,
  kFilteredVoice = 1 << 2,
  kSecondSlotVoice = 1 << 3,
};

void ShowEveryView(MurmitronCore& core, uint8_t trackBar) {
  core.Store().Set(ParamId::ViewTrackBar, trackBar);
  murmitron::CoreProbe::RedrawWaveform(core);
  MURMITRON_FUZZ_CHECK(core.Waveform().Polyline().size() == size_t{murmitron::kWaveViewWidth} + 1);
  // Checking a view's button redraws the view.
  for (ParamId view = ParamId::DrawFullWaveRadioButton; view <= ParamId::DrawSeqEnvRadioButton;
       view = murmitron::Offset(view, 1)) {
    core.Store().UserSet(view, 1);
    MURMITRON_FUZZ_CHECK(core.Waveform().Polyline().size() ==
                         size_t{murmitron::kWaveViewWidth} + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  murmitron::fuzz::EnterScratchFolder();
  murmitron::fuzz::WriteFile(kSampleName, data, size);
  murmitron::MurmitronCore& core = murmitron::fuzz::RestartedCore();
  const uint8_t choice = ByteAt(data, size, 0);

  CoreProbe::LoadSample(core, kSlot1, kSampleName);
  CoreProbe::LoadSample(core, kSlot2, kSampleName);
  MURMITRON_FUZZ_CHECK(core.Slots().Samples(kSlot1).Count == static_cast<int32_t>(size / 2));
  MURMITRON_FUZZ_CHECK(core.Slots().Samples(kSlot2).Count == core.Slots().Samples(kSlot1).Count);
  if (choice & kSwapSlot1) core.ByteSwapSample(kSlot1);
  if (choice & kSwapSlot2) core.ByteSwapSample(kSlot2);

  {
    // Each of these would redraw the view on its own.
    murmitron::RenderSuppressor suppress(core.Store());
    core.Store().UserSet(ParamId::Sample1CheckBox, 1);
    core.Store().UserSet(ParamId::Sample2CheckBox, 1);
    core.Store().UserSet(ParamId::CrossFaderBar, ByteAt(data, size, 1));
    // Signed, to play the slots backwards as well.
    core.Store().UserSet(ParamId::SampleFrequencyScrollBar,
                         static_cast<int8_t>(ByteAt(data, size, 2)) * kFrequencyStep);
  }
  const murmitron::WaveType wave =
      (choice & kSecondSlotVoice) ? murmitron::kWaveSample2 : murmitron::kWaveSample1;
  murmitron::SetOscillator(
      core, 1,
      {{ParamId::Oscillator2CheckBox, 1},
       {ParamId::OscillatorFilteredCheckBox, (choice & kFilteredVoice) ? 1 : 0},
       {murmitron::Offset(ParamId::OscillatorSineRadioButton, wave), 1},
       {ParamId::SineGeneratorFrequencyBar, ByteAt(data, size, 3) * kOscillatorFrequencyStep}});

  for (const int32_t item : kLengthItems) {
    core.Store().Set(ParamId::SampleLengthComboBox, item);
    murmitron::fuzz::RenderNow(core);
    const murmitron::SampleBuffer& slot =
        item == 0 ? core.Slots().Samples(kSlot1) : core.Slots().Samples(kSlot2);
    MURMITRON_FUZZ_CHECK(core.Sound().Count == slot.Count);
  }
  ShowEveryView(core, ByteAt(data, size, 4));
  return 0;
}
