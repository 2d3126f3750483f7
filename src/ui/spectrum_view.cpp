/*
 * Draws the spectrum as a filled curve over a log frequency axis and a dB axis, with a time strip
 * along the bottom. The strip shows the sound's outline, the stretch the spectrum is of, and the
 * time marks. The spectrum itself comes from SoundViews::CurrentSpectrum; this view maps it to
 * pixels, places the grid and labels, and finds the nearest peak as the pointer moves. PlotArea
 * and StripArea split the widget, and OnTimeStrip and SampleAtX let time navigation use the strip.
 */
#include "ui/spectrum_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "analysis/spectrum.h"
#include "core/waveform_view.h"
#include "ui/sound_views.h"

namespace murmitron {
namespace {

// The dB axis: from its top (0 dB, or higher for a louder bin) down this far.
constexpr double kShownDbRange = 100.0;
constexpr double kDbGridStep = 20.0;
// The peak the pointer shows is the highest bin within a third of an octave of it.
constexpr double kPeakSearchOctaves = 1.0 / 6.0;
const QColor kGridColour(218, 218, 218);
const QColor kCurveColour(0, 70, 160);
const QColor kFillColour(170, 200, 240);
const QColor kTextColour(60, 60, 60);
const QColor kStripColour(150, 150, 150);
const QColor kChosenColour(255, 235, 160);

// Maps a level to a y in the plot, held between its top and bottom. With topDb 0 and a plot
// starting at 1 with height 101, -50 dB lands at 1 + 0.5 * 100 = 51, and anything below -100 dB
// lands at the bottom.
double LevelY(double db, double topDb, const QRect& plot) {
  const double share = std::clamp((topDb - db) / kShownDbRange, 0.0, 1.0);
  return plot.top() + share * (plot.height() - 1);
}

}  // namespace

SpectrumView::SpectrumView(SoundViews& views, QWidget* parent) : QWidget(parent), views_(views) {
  setObjectName(QStringLiteral("SpectrumView"));
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize SpectrumView::sizeHint() const { return {kWaveViewWidth, kWaveViewHeight}; }
QSize SpectrumView::minimumSizeHint() const { return {0, 0}; }

QRect SpectrumView::StripArea() const {
  // At least 8 pixels; a 16-pixel font gives 12.
  const int strip = std::max(8, fontMetrics().height() * 3 / 4);
  return {0, height() - strip, width(), strip};
}

// One pixel inside the frame, ending two pixels above the strip.
QRect SpectrumView::PlotArea() const { return {1, 1, width() - 2, StripArea().top() - 2}; }

bool SpectrumView::OnTimeStrip(const QPointF& point) const {
  return point.y() >= StripArea().top();
}

double SpectrumView::SampleAtX(double x) const {
  // Width is held to at least 1 so a collapsed view still maps to a sample.
  return views_.Marks().Range.SampleAt(x, std::max(1, width()));
}

std::optional<SpectrumView::Peak> SpectrumView::PeakNear(double hz) {
  if (views_.Sound().empty()) return std::nullopt;
  const analysis::Spectrum& spectrum = views_.CurrentSpectrum();
  // At 1000 Hz the search runs from about 891 Hz to 1122 Hz.
  const double spread = std::pow(2.0, kPeakSearchOctaves);
  const std::optional<int32_t> bin = spectrum.PeakBin(hz / spread, hz * spread);
  if (!bin) return std::nullopt;
  return Peak{spectrum.PeakHz(*bin), spectrum.Db[*bin]};
}

void SpectrumView::mouseMoveEvent(QMouseEvent* event) {
  const QRect plot = PlotArea();
  pointerText_.clear();
  pointerX_.reset();
  if (plot.contains(event->position().toPoint()) && plot.width() > 0) {
    const double hz = FrequencyAt((event->position().x() - plot.left()) / plot.width());
    if (const std::optional<Peak> peak = PeakNear(hz)) {
      // The marker goes at the peak's frequency, not at the pointer's.
      pointerX_ = plot.left() + PositionOf(peak->Hz) * plot.width();
      pointerText_ = tr("Peak %1, %2 dB").arg(FrequencyAndNote(peak->Hz)).arg(peak->Db, 0, 'f', 1);
    }
  }
  update();
}

void SpectrumView::leaveEvent(QEvent* /*event*/) {
  pointerText_.clear();
  pointerX_.reset();
  update();
}

void SpectrumView::PaintGrid(QPainter& painter, const QRect& plot, double topDb) const {
  painter.setPen(kGridColour);
  for (const double hz : kAxisFrequencies) {
    const int x = plot.left() + static_cast<int>(PositionOf(hz) * plot.width());
    painter.drawLine(x, plot.top(), x, plot.bottom());
  }
  // Lines run every 20 dB from topDb down to 100 dB below it, six in all.
  for (double db = topDb; db >= topDb - kShownDbRange; db -= kDbGridStep) {
    const int y = static_cast<int>(LevelY(db, topDb, plot));
    painter.drawLine(plot.left(), y, plot.right(), y);
  }
}

void SpectrumView::PaintLabels(QPainter& painter, const QRect& plot, double topDb) const {
  painter.setPen(kTextColour);
  const QFontMetrics metrics = painter.fontMetrics();
  for (const double hz : kAxisFrequencies) {
    const int x = plot.left() + static_cast<int>(PositionOf(hz) * plot.width());
    const QString label = FrequencyLabel(hz);
    // A label that would run past the plot's right edge is left out.
    if (x + 2 + metrics.horizontalAdvance(label) > plot.right()) continue;
    painter.drawText(x + 2, plot.bottom() - metrics.descent(), label);
  }
  // The dB labels below the title and above the frequencies, as many grid lines apart as
  // their height needs.
  const double lineGap = kDbGridStep / kShownDbRange * plot.height();
  // With a 100-pixel plot the lines are 20 pixels apart, so a 15-pixel font labels every line.
  // With a 40-pixel plot they are 8 apart, so only every second line is labelled.
  const int every = std::max(1, static_cast<int>(std::ceil(metrics.height() / lineGap)));
  // Two text lines stay free at the top for the title and the peak text, and one at the bottom for
  // the frequency labels.
  const int highest = plot.top() + 2 * metrics.height();
  const int lowest = plot.bottom() - metrics.height();
  int line = 0;
  // The loop starts one step below the top and stops before the bottom line, so neither end of the
  // grid is labelled.
  for (double db = topDb - kDbGridStep; db > topDb - kShownDbRange; db -= kDbGridStep) {
    const int y = static_cast<int>(LevelY(db, topDb, plot));
    if (++line % every != 0 || y - metrics.ascent() < highest || y > lowest) continue;
    painter.drawText(plot.left() + 2, y - metrics.descent(), tr("%1 dB").arg(db));
  }
}

void SpectrumView::PaintCurve(QPainter& painter, const QRect& plot, double topDb) {
  const analysis::Spectrum& spectrum = views_.CurrentSpectrum();
  const int32_t bins = static_cast<int32_t>(spectrum.Db.size());
  // With fewer than two bins there is no curve, and the blend below needs two.
  if (bins < 2 || plot.width() <= 0) return;
  // Each column shows the highest bin within its band of frequencies; where the bins lie
  // further apart than the columns, the level between two of them is interpolated.
  QPolygonF curve;
  for (int x = 0; x < plot.width(); ++x) {
    const double low = FrequencyAt(static_cast<double>(x) / plot.width()) / spectrum.BinHz;
    const double high = FrequencyAt(static_cast<double>(x + 1) / plot.width()) / spectrum.BinHz;
    const int32_t first = std::clamp(static_cast<int32_t>(std::ceil(low)), 0, bins - 1);
    const int32_t last = std::clamp(static_cast<int32_t>(std::floor(high)), 0, bins - 1);
    double db = 0.0;
    if (last >= first) {
      db = *std::max_element(spectrum.Db.begin() + first, spectrum.Db.begin() + last + 1);
    } else {
      // Held to bins - 2 so that below + 1 is a valid index.
      const int32_t below = std::clamp(static_cast<int32_t>(low), 0, bins - 2);
      const double f = std::clamp(low - below, 0.0, 1.0);
      db = spectrum.Db[below] + (spectrum.Db[below + 1] - spectrum.Db[below]) * f;
    }
    curve << QPointF(plot.left() + x + 0.5, LevelY(db, topDb, plot));
  }
  QPainterPath area;
  // The fill drops to the plot's bottom at both ends, which closes the area under the curve.
  area.moveTo(curve.first().x(), plot.bottom());
  for (const QPointF& point : curve) area.lineTo(point);
  area.lineTo(curve.last().x(), plot.bottom());
  painter.fillPath(area, kFillColour);
  painter.setPen(kCurveColour);
  painter.drawPolyline(curve);
}

void SpectrumView::PaintStrip(QPainter& painter, const QRect& strip) const {
  const TimeMarks& marks = views_.Marks();
  const std::vector<int16_t>& sound = views_.Sound();
  painter.fillRect(strip, palette().color(QPalette::Window));
  // The stretch the spectrum is of, lit.
  const auto xOf = [&](double sample) { return marks.Range.XOf(sample, strip.width()); };
  double from = marks.Range.Begin();
  double to = marks.Range.End();
  if (marks.Cursor) {
    // With a cursor the lit part is one spectrum window: kSpectrumSize samples centred on it.
    from = *marks.Cursor - analysis::kSpectrumSize / 2.0;
    to = *marks.Cursor + analysis::kSpectrumSize / 2.0;
  }
  const int left = static_cast<int>(std::clamp(xOf(from), 0.0, 1.0 * strip.width()));
  const int right = static_cast<int>(std::clamp(xOf(to), 0.0, 1.0 * strip.width()));
  // At least one pixel wide, so a window narrower than a pixel at this zoom still shows.
  painter.fillRect(
      QRect(strip.left() + left, strip.top(), std::max(1, right - left), strip.height()),
      kChosenColour);
  // The sound's outline over the stretch: each column's largest magnitude.
  painter.setPen(kStripColour);
  const int middle = strip.center().y();
  for (int x = 0; x < strip.width() && !sound.empty(); ++x) {
    const int64_t a =
        std::clamp<int64_t>(static_cast<int64_t>(marks.Range.SampleAt(x, strip.width())), 0,
                            static_cast<int64_t>(sound.size()) - 1);
    // b is at least a + 1, so every column reads at least one sample even when zoomed in past one
    // sample per pixel.
    const int64_t b =
        std::clamp<int64_t>(static_cast<int64_t>(marks.Range.SampleAt(x + 1, strip.width())), a + 1,
                            static_cast<int64_t>(sound.size()));
    int32_t peak = 0;
    for (int64_t i = a; i < b; ++i) peak = std::max(peak, std::abs(static_cast<int32_t>(sound[i])));
    // Scaled against 32768: a peak of 16384 in a 12-pixel strip reaches 3 pixels each way.
    const int reach = peak * (strip.height() / 2) / 32768;
    painter.drawLine(strip.left() + x, middle - reach, strip.left() + x, middle + reach);
  }
  PaintTimeMarks(painter, marks, strip, xOf, /*loopEnd=*/true);
}

void SpectrumView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRect(0, 0, width() - 1, height() - 1);
  const QRect plot = PlotArea();
  if (plot.width() <= 0 || plot.height() <= 0) return;
  const analysis::Spectrum& spectrum = views_.CurrentSpectrum();
  const double loudest =
      spectrum.Db.empty() ? 0.0 : *std::max_element(spectrum.Db.begin(), spectrum.Db.end());
  // The top is the loudest level rounded up to a multiple of 20 dB, never below 0. A loudest level
  // of -3.2 gives 0, and 7 gives 20.
  const double topDb = std::max(0.0, std::ceil(loudest / kDbGridStep) * kDbGridStep);
  PaintGrid(painter, plot, topDb);
  // The curve is drawn before the labels so they stay readable over it.
  if (!views_.Sound().empty()) PaintCurve(painter, plot, topDb);
  PaintLabels(painter, plot, topDb);
  PaintStrip(painter, StripArea());

  painter.setPen(kTextColour);
  const QFontMetrics metrics = painter.fontMetrics();
  painter.drawText(plot.left() + 2, plot.top() + metrics.ascent(), views_.SpectrumSubject());
  if (pointerX_) {
    painter.setPen(QPen(kCurveColour, 1, Qt::DotLine));
    const int x = static_cast<int>(*pointerX_);
    painter.drawLine(x, plot.top(), x, plot.bottom());
    painter.setPen(Qt::black);
    // The peak text goes on the line under the title, in the room PaintLabels leaves free.
    painter.drawText(plot.left() + 2, plot.top() + metrics.ascent() + metrics.height(),
                     pointerText_);
  }
}

}  // namespace murmitron
