/*
 * Holds the sound area: a stacked layout with the waveform, spectrum and spectrogram views, a
 * button row and context-menu actions that choose among them, and the TimeMarks all three read.
 * SoundDrawn copies a changed sound from the core, resets marks that no longer fit and submits the
 * sound to the spectrogram worker. The worker's results come back on the window's thread through
 * TakeSpectrogram. Zoom, scroll and fit change marks_.Range and pass through RangeChanged, which
 * hands the stretch to the core's waveform and redraws. A timer polls the playing position.
 */
#include "ui/sound_views.h"

#include <QAction>
#include <QButtonGroup>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QToolButton>
#include <algorithm>

#include "analysis/decibels.h"
#include "ui/spectrogram_view.h"
#include "ui/spectrum_view.h"
#include "ui/time_navigation.h"
#include "ui/wave_view.h"

namespace murmitron {
namespace {

// Often enough for the cursor to glide, seldom enough to cost nothing.
constexpr int kFollowMilliseconds = 30;

// The table's order, the Kind values and the order the views join the stack must agree, because
// Show uses a Kind both as the stack index and as the button id.
struct KindButton {
  SoundViews::Kind Kind;
  const char* Caption;
  const char* Name;
};
constexpr KindButton kKindButtons[] = {
    {SoundViews::Kind::kWaveform, "Waveform", "WaveformViewButton"},
    {SoundViews::Kind::kSpectrum, "Spectrum", "SpectrumViewButton"},
    {SoundViews::Kind::kSpectrogram, "Spectrogram", "SpectrogramViewButton"},
};

}  // namespace

SoundViews::SoundViews(MurmitronCore& core, QWidget* parent) : QWidget(parent), core_(core) {
  setObjectName(QStringLiteral("SoundViews"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  wave_ = new WaveView(core_, this);
  wave_->ShowMarks(&marks_);
  spectrum_ = new SpectrumView(*this, this);
  spectrogramView_ = new SpectrogramView(*this, this);
  stack_->addWidget(wave_);
  stack_->addWidget(spectrum_);
  stack_->addWidget(spectrogramView_);

  // Each view gets its own mapping from a pointer x to a sample. Only the spectrum's drag moves
  // the cursor, and it is also told which points lie on its time strip.
  new TimeNavigation(*this, wave_, TimeNavigation::Drag::kScrolls,
                     [this](double x) { return wave_->SampleAtX(x); });
  new TimeNavigation(*this, spectrogramView_, TimeNavigation::Drag::kScrolls, [this](double x) {
    return marks_.Range.SampleAt(x, spectrogramView_->width());
  });
  new TimeNavigation(
      *this, spectrum_, TimeNavigation::Drag::kMovesCursor,
      [this](double x) { return spectrum_->SampleAtX(x); },
      [this](const QPointF& point) { return spectrum_->OnTimeStrip(point); });
  BuildSwitch();

  worker_ = std::make_unique<analysis::SpectrogramWorker>(
      [this](uint64_t number, std::shared_ptr<const analysis::Spectrogram> image) {
        QMetaObject::invokeMethod(
            this, [this, number, image] { TakeSpectrogram(number, image); }, Qt::QueuedConnection);
      });
  playback_.setInterval(kFollowMilliseconds);
  connect(&playback_, &QTimer::timeout, this, &SoundViews::FollowPlayback);
  // The timer runs from construction on, and FollowPlayback redraws only when the position
  // changed.
  playback_.start();
}

// Ending the worker first keeps a late result from arriving while the views and caches are being
// destroyed.
SoundViews::~SoundViews() { worker_.reset(); }

void SoundViews::BuildSwitch() {
  switch_ = new QWidget(this);
  switch_->setObjectName(QStringLiteral("SoundViewSwitch"));
  switch_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(switch_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  kinds_ = new QButtonGroup(this);
  for (const KindButton& kind : kKindButtons) {
    auto* button = new QToolButton(switch_);
    button->setText(QString::fromLatin1(kind.Caption));
    button->setObjectName(QString::fromLatin1(kind.Name));
    button->setCheckable(true);
    button->setChecked(kind.Kind == shown_);
    button->setFocusPolicy(Qt::NoFocus);
    kinds_->addButton(button, static_cast<int>(kind.Kind));
    row->addWidget(button);
    auto* action = new QAction(QString::fromLatin1(kind.Caption), this);
    connect(action, &QAction::triggered, this, [this, kind] { Show(kind.Kind); });
    addAction(action);
  }
  // idClicked gives back the Kind stored as the button's id.
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { Show(static_cast<Kind>(id)); });
  auto* fit = new QToolButton(switch_);
  fit->setText(tr("Fit"));
  fit->setObjectName(QStringLiteral("FitViewButton"));
  fit->setToolTip(tr("Show the whole sound (Ctrl+wheel zooms, a drag or the wheel scrolls)"));
  fit->setFocusPolicy(Qt::NoFocus);
  connect(fit, &QToolButton::clicked, this, &SoundViews::Fit);
  row->addWidget(fit);
  auto* fitAction = new QAction(tr("Fit"), this);
  connect(fitAction, &QAction::triggered, this, &SoundViews::Fit);
  addAction(fitAction);
  // The actions added above, one per view plus Fit, make up the right-click menu.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  ShowSwitch();
}

void SoundViews::PlaceSwitch() {
  switch_->adjustSize();
  // Top right corner, one pixel in from the edges; raise keeps it above the stacked views.
  switch_->move(width() - switch_->width() - 1, 1);
  switch_->raise();
}

// The waveform view is the specified drawing: the switch covers it only while the pointer is
// over the area. The other views leave its corner free.
void SoundViews::ShowSwitch() {
  switch_->setVisible(hovered_ || shown_ != Kind::kWaveform);
  PlaceSwitch();
}

void SoundViews::ShareHeightOf(QWidget* window, int startHeight) {
  window_ = window;
  startHeight_ = startHeight;
  window->installEventFilter(this);
}

bool SoundViews::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    // For a window 200 px taller than startHeight, added is 200 and the minimum height becomes
    // kWaveViewHeight + 90. A shorter window counts as no gain.
    const int added = std::max(0, window_->height() - startHeight_);
    setMinimumHeight(kWaveViewHeight + static_cast<int>(kHeightShare * added));
  }
  // Returning false lets the window handle its resize as usual.
  return false;
}

void SoundViews::resizeEvent(QResizeEvent* /*event*/) { PlaceSwitch(); }

void SoundViews::enterEvent(QEnterEvent* /*event*/) {
  hovered_ = true;
  ShowSwitch();
}

void SoundViews::leaveEvent(QEvent* /*event*/) {
  hovered_ = false;
  ShowSwitch();
}

void SoundViews::Show(Kind kind) {
  shown_ = kind;
  stack_->setCurrentIndex(static_cast<int>(kind));
  if (QAbstractButton* button = kinds_->button(static_cast<int>(kind))) button->setChecked(true);
  ShowSwitch();
  Redraw();
}

void SoundViews::SoundDrawn() {
  // RangeChanged's own call into the core lands here. The sound has not changed then, so only the
  // waveform is repainted and no new spectrogram is requested.
  if (drawing_) {
    wave_->update();
    return;
  }
  const SampleBuffer& sound = core_.Sound();
  // Comparing against the copy avoids sending the same sound to the worker again when the core has
  // only redrawn.
  const bool same = static_cast<size_t>(sound.Count) == sound_.size() &&
                    std::equal(sound_.begin(), sound_.end(), sound.Samples);
  if (!same) {
    sound_.assign(sound.Samples, sound.Samples + sound.Count);
    // The loop end sits kUnplayedTailSamples before the end, and at 0 for a sound shorter than
    // that.
    marks_.LoopEnd = std::max(0, sound.Count - kUnplayedTailSamples);
    const TimeRange before = marks_.Range;
    marks_.Range.SetLength(sound.Count);
    // A cursor past the new sound's last sample is dropped.
    if (marks_.Cursor && *marks_.Cursor >= sound.Count) marks_.Cursor.reset();
    spectrumCache_.reset();
    soundNumber_ = worker_->Submit(sound_);
    // The core's stretch is told again for a zoomed view: a fresh start of the core forgets it.
    const bool moved = before.Begin() != marks_.Range.Begin() ||
                       before.End() != marks_.Range.End() || !marks_.Range.Fitted();
    if (moved) RangeChanged();
  }
  Redraw();
  emit Drawn();
}

void SoundViews::Redraw() {
  if (QWidget* shown = stack_->currentWidget()) shown->update();
}

void SoundViews::RangeChanged() {
  drawing_ = true;
  const bool whole = marks_.Range.Fitted();
  // A fitted range is passed to the core as 0 and 0.
  core_.Waveform().ShowRange(whole ? 0 : marks_.Range.Begin(), whole ? 0 : marks_.Range.End());
  drawing_ = false;
  // With a cursor the spectrum depends only on the cursor, so the cached one stays valid across
  // zooms and scrolls.
  if (!marks_.Cursor) spectrumCache_.reset();
  Redraw();
}

void SoundViews::Zoom(double aroundSample, double factor) {
  marks_.Range.ZoomAround(aroundSample, factor);
  RangeChanged();
}

void SoundViews::Scroll(double samples) {
  marks_.Range.Pan(samples);
  RangeChanged();
}

void SoundViews::ScrollTo(double begin) { Scroll(begin - marks_.Range.Begin()); }

void SoundViews::Fit() {
  marks_.Range.Fit();
  RangeChanged();
}

void SoundViews::SetCursor(std::optional<double> sample) {
  std::optional<int32_t> cursor;
  // The cursor is held to 0 .. size-1. With 1000 samples, 1500.7 gives 999 and -3 gives 0. An
  // empty sound or no sample clears it.
  if (sample && !sound_.empty()) {
    cursor = static_cast<int32_t>(
        std::clamp<double>(*sample, 0.0, static_cast<double>(sound_.size() - 1)));
  }
  // An unchanged cursor keeps the cached spectrum and skips the redraw.
  if (cursor == marks_.Cursor) return;
  marks_.Cursor = cursor;
  spectrumCache_.reset();
  Redraw();
}

void SoundViews::FollowPlayback() {
  const std::optional<int32_t> playing = core_.Playback().PlayPosition();
  if (playing == marks_.Playing) return;
  marks_.Playing = playing;
  Redraw();
}

const analysis::Spectrum& SoundViews::CurrentSpectrum() {
  if (!spectrumCache_) {
    // Computed on first use after a change of cursor, stretch or sound, from the samples divided
    // by kFullScale.
    std::vector<float> scaled(sound_.size());
    std::transform(sound_.begin(), sound_.end(), scaled.begin(),
                   [](int16_t s) { return static_cast<float>(s / analysis::kFullScale); });
    // Around the cursor: one window centred on it; else the stretch shown, averaged.
    const int64_t begin = marks_.Cursor ? *marks_.Cursor : marks_.Range.Begin();
    const int64_t end = marks_.Cursor ? *marks_.Cursor : marks_.Range.End();
    spectrumCache_ = analysis::AverageSpectrum(scaled, begin, end);
  }
  return *spectrumCache_;
}

QString SoundViews::SpectrumSubject() const {
  const int32_t span = marks_.Range.Span();
  if (marks_.Cursor) {
    return tr("Spectrum around %1").arg(SecondsText(*marks_.Cursor, span));
  }
  if (marks_.Range.Fitted()) return tr("Spectrum of the whole sound");
  return tr("Spectrum from %1 to %2")
      .arg(SecondsText(marks_.Range.Begin(), span), SecondsText(marks_.Range.End(), span));
}

void SoundViews::TakeSpectrogram(uint64_t number,
                                 std::shared_ptr<const analysis::Spectrogram> image) {
  // A result numbered below the one already held is dropped, so an older sound's spectrogram never
  // replaces a newer one; an equal number is taken.
  if (number < spectrogramNumber_) return;
  spectrogram_ = std::move(image);
  spectrogramNumber_ = number;
  if (shown_ == Kind::kSpectrogram) spectrogramView_->update();
  emit SpectrogramShown();
}

}  // namespace murmitron
