#include "core/waveform_view.h"

#include <algorithm>

namespace murmitron {
namespace {

// The zoomed view shows every second sample of a window twice the view's width.
constexpr int64_t kZoomStride = 2;
// ViewTrackBar's full travel moves the zoom window from the sound's start to its end.
constexpr int64_t kTrackBarTravel = 256;
// A value's 16-bit range is scaled to the height in steps of 1/256.
constexpr int64_t kRowScale = 256;

// What the view can show. Envelopes and sequencer curves run over the width as over the whole
// sound; LFOs are taken at the sound's sample positions so their real cycles show.
enum class ViewKind { kZoomed, kFull, kOverWidth, kAtSamplePositions };

struct ViewChoice {
  ParamId Button;
  ViewKind Kind;
  ModulationSource Source;
};
constexpr ViewChoice kViewChoices[] = {
    {ParamId::DrawWaveRadioButton, ViewKind::kZoomed, kSourceNone},
    {ParamId::DrawFullWaveRadioButton, ViewKind::kFull, kSourceNone},
    {ParamId::DrawEnv1RadioButton, ViewKind::kOverWidth, kSourceEnv1},
    {ParamId::DrawEnv2RadioButton, ViewKind::kOverWidth, kSourceEnv2},
    {ParamId::DrawEnv3RadioButton, ViewKind::kOverWidth, kSourceEnv3},
    {ParamId::DrawLFO1RadioButton, ViewKind::kAtSamplePositions, kSourceLfo1},
    {ParamId::DrawLFO2RadioButton, ViewKind::kAtSamplePositions, kSourceLfo2},
    {ParamId::DrawSeqRadioButton, ViewKind::kOverWidth, kSourceSeq},
    {ParamId::DrawSeqEnvRadioButton, ViewKind::kOverWidth, kSourceSEnv},
};

// The sound's sample at index, 0 where the index names no sample (a short sound, the column
// after the last, an empty sound).
int32_t SampleAt(const SampleBuffer& sound, int64_t index) {
  return index >= 0 && index < sound.Count ? sound.Samples[index] : 0;
}

// The stretch of the sound shown, and where it lies in the whole: the curves drawn over the
// width are drawn over a width that many times wider.
struct Stretch {
  SampleBuffer Visible;
  int64_t Begin = 0;
  int64_t Whole = 0;
};

Stretch VisibleStretch(const SampleBuffer& sound, int32_t begin, int32_t end) {
  const int32_t from = std::clamp(begin, 0, sound.Count);
  const int32_t to = std::clamp(end, from, sound.Count);
  if (to <= from) return {sound, 0, sound.Count};
  return {{to - from, sound.Samples + from}, from, sound.Count};
}

// Values of a column for the checked view.
class ViewValues {
 public:
  ViewValues(const ParameterStore& store, const Stretch& stretch, const ModulatorParams& modulators,
             RandomGenerator& random, const ViewChoice& choice, int32_t width)
      : sound_(stretch.Visible),
        modulators_(modulators),
        random_(random),
        choice_(choice),
        n_(stretch.Visible.Count),
        width_(width),
        zoomStart_((n_ - kZoomStride * width) * store.Get(ParamId::ViewTrackBar) / kTrackBarTravel),
        stretchBegin_(stretch.Begin),
        curveWidth_(n_ > 0 ? width * stretch.Whole / n_ : width),
        curveStart_(stretch.Whole > 0 ? stretch.Begin * curveWidth_ / stretch.Whole : 0) {}

  int64_t At(int32_t column) const {
    const int64_t samplePosition = column * n_ / width_;
    switch (choice_.Kind) {
      case ViewKind::kZoomed:
        return SampleAt(sound_, kZoomStride * column + zoomStart_);
      case ViewKind::kFull:
        return SampleAt(sound_, samplePosition);
      case ViewKind::kOverWidth:
        return Source(curveStart_ + column, curveWidth_);
      case ViewKind::kAtSamplePositions:
        return Source(stretchBegin_ + samplePosition, width_);
    }
    return 0;
  }

 private:
  int64_t Source(int64_t index, int64_t total) const {
    return ModulatorTable[choice_.Source](modulators_, random_, static_cast<int32_t>(index),
                                          static_cast<int32_t>(total));
  }

  const SampleBuffer& sound_;
  const ModulatorParams& modulators_;
  RandomGenerator& random_;
  const ViewChoice& choice_;
  int64_t n_;
  int32_t width_;
  int64_t zoomStart_;
  int64_t stretchBegin_;
  int64_t curveWidth_;  // the width the whole sound would take at this zoom
  int64_t curveStart_;  // the stretch's first column in that width
};

// The pixel row of a value: the 16-bit range spans the height, +32767 near the top. The Seq
// curve can reach far beyond 16 bits, hence 64-bit arithmetic.
int32_t ViewRow(int64_t v, int64_t height) {
  return static_cast<int32_t>(height / 2 - ((v / kRowScale) * (height - 1)) / kRowScale);
}

}  // namespace

void WaveformView::Resize(int32_t width, int32_t height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  polyline_.reserve(static_cast<size_t>(width_) + 1);
}

void WaveformView::SetVisibleRange(int32_t begin, int32_t end) {
  rangeBegin_ = begin;
  rangeEnd_ = end;
}

void WaveformView::Update(const ParameterStore& store, const SampleBuffer& sound,
                          const ModulatorParams& modulators, RandomGenerator random) {
  polyline_.clear();
  for (const ViewChoice& choice : kViewChoices) {
    if (!store.Checked(choice.Button)) continue;
    const Stretch stretch = VisibleStretch(sound, rangeBegin_, rangeEnd_);
    const ViewValues values(store, stretch, modulators, random, choice, width_);
    for (int32_t i = 0; i <= width_; ++i) polyline_.push_back({i, ViewRow(values.At(i), height_)});
    break;
  }
}

}  // namespace murmitron
