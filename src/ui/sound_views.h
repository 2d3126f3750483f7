// The area under the pages that shows the sound: the waveform view as specified, its spectrum,
// or its spectrogram, all zoomed and scrolled together in time, with the cursor a click sets,
// the loop's end and, while the sound plays, where the device is.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/spectrogram_worker.h"
#include "analysis/spectrum.h"
#include "core/murmitron_core.h"
#include "ui/time_marks.h"

class QStackedLayout;
class QToolButton;
class QButtonGroup;

namespace murmitron {

class WaveView;
class SpectrumView;
class SpectrogramView;

class SoundViews : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kWaveform, kSpectrum, kSpectrogram };

  SoundViews(MurmitronCore& core, QWidget* parent);
  ~SoundViews() override;

  // From now on the area takes kHeightShare of the height `window` gains over `startHeight`,
  // so a taller window shows more of the sound; at the start height it keeps its own size.
  static constexpr double kHeightShare = 0.45;
  void ShareHeightOf(QWidget* window, int startHeight);

  // The core drew the waveform again, after a render or a change of what it shows.
  void SoundDrawn();

  Kind Shown() const { return shown_; }
  void Show(Kind kind);
  WaveView* Waveform() const { return wave_; }

  // Time: every view shows the same stretch; each change redraws them all.
  const TimeMarks& Marks() const { return marks_; }
  void Zoom(double aroundSample, double factor);
  void Scroll(double samples);
  void ScrollTo(double begin);
  void Fit();
  // The cursor at a sample (held to the sound), or none: the spectrum is then the stretch's.
  void SetCursor(std::optional<double> sample);
  // Reads where the device is; a timer calls it while the sound plays.
  void FollowPlayback();

  // The sound as last drawn, and what the spectrum and spectrogram views show of it.
  const std::vector<int16_t>& Sound() const { return sound_; }
  const analysis::Spectrum& CurrentSpectrum();
  QString SpectrumSubject() const;
  // The newest finished spectrogram; null until the first one is done. Its number is that of
  // the sound it belongs to (SoundNumber), so a view can tell it is out of date.
  const std::shared_ptr<const analysis::Spectrogram>& CurrentSpectrogram() const {
    return spectrogram_;
  }
  uint64_t SpectrogramNumber() const { return spectrogramNumber_; }
  uint64_t SoundNumber() const { return soundNumber_; }

 signals:
  // A new spectrogram arrived from the worker and is shown.
  void SpectrogramShown();
  // The core drew the sound again (after a render, a load, a change of what is shown).
  void Drawn();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void BuildSwitch();
  void PlaceSwitch();
  void ShowSwitch();
  // Hands the stretch to the core's waveform and redraws the other views.
  void RangeChanged();
  void Redraw();
  void TakeSpectrogram(uint64_t number, std::shared_ptr<const analysis::Spectrogram> image);

  MurmitronCore& core_;
  QStackedLayout* stack_ = nullptr;
  WaveView* wave_ = nullptr;
  SpectrumView* spectrum_ = nullptr;
  SpectrogramView* spectrogramView_ = nullptr;
  QWidget* switch_ = nullptr;
  QButtonGroup* kinds_ = nullptr;
  Kind shown_ = Kind::kWaveform;
  bool hovered_ = false;
  QWidget* window_ = nullptr;  // whose height the area shares
  int startHeight_ = 0;

  TimeMarks marks_;
  std::vector<int16_t> sound_;
  uint64_t soundNumber_ = 0;
  bool drawing_ = false;  // inside the core's redraw that a change of the stretch asked for

  std::optional<analysis::Spectrum> spectrumCache_;
  std::shared_ptr<const analysis::Spectrogram> spectrogram_;
  uint64_t spectrogramNumber_ = 0;
  QTimer playback_;
  // Last, so that its thread ends before anything it reports to is gone.
  std::unique_ptr<analysis::SpectrogramWorker> worker_;
};

}  // namespace murmitron
