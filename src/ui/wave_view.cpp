#include "ui/wave_view.h"

#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QResizeEvent>

namespace murmitron {
namespace {

const QColor kCentreLineColour(0, 255, 0);
// Small enough for any window the pages fit in; the layout gives it the room there is.
constexpr int kMinimumWidth = 200;
constexpr int kMinimumHeight = 40;
// ViewTrackBar's travel, over which the zoomed window crosses the stretch.
constexpr int64_t kTrackBarTravel = 256;

}  // namespace

WaveView::WaveView(MurmitronCore& core, QWidget* parent) : QWidget(parent), core_(core) {
  setObjectName("WavePaintBox");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kWaveViewWidth, kWaveViewHeight);
}

QSize WaveView::sizeHint() const { return {kWaveViewWidth, kWaveViewHeight}; }

void WaveView::resizeEvent(QResizeEvent* /*event*/) { core_.Waveform().Resize(width(), height()); }

void WaveView::paintEvent(QPaintEvent* /*event*/) {
  const int w = width();
  const int h = height();
  const int middle = h / 2;
  QPainter painter(this);

  // Qt's rectangle outline covers one pixel more than its size, hence the - 1.
  painter.setPen(Qt::black);
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRect(0, 0, w - 1, h - 1);

  // The centre line stops one column short of the right edge, leaving the frame alone.
  painter.setPen(kCentreLineColour);
  painter.drawLine(1, middle, w - 2, middle);

  const std::vector<WavePoint>& points = core_.Waveform().Polyline();
  if (points.empty()) return;
  QPolygon line;
  line.reserve(static_cast<int>(points.size()) + 1);
  line << QPoint(0, middle);
  for (const WavePoint& point : points) line << QPoint(point.X, point.Y);
  painter.setPen(Qt::black);
  painter.drawPolyline(line);
  if (marks_ != nullptr) {
    PaintTimeMarks(
        painter, *marks_, rect(), [this](double sample) { return XOfSample(sample); },
        /*loopEnd=*/false);
  }
}

double WaveView::ZoomStart() const {
  // As the core computes it: the track bar moves a window of two samples a column across the
  // stretch.
  const int64_t span = marks_->Range.Span();
  const int64_t position = core_.Store().Get(ParamId::ViewTrackBar);
  return marks_->Range.Begin() +
         static_cast<double>(((span - 2 * width()) * position) / kTrackBarTravel);
}

double WaveView::SampleAtX(double x) const {
  if (marks_ == nullptr) return 0.0;
  if (core_.Store().Checked(ParamId::DrawWaveRadioButton)) return ZoomStart() + 2.0 * x;
  return marks_->Range.SampleAt(x, width());
}

double WaveView::XOfSample(double sample) const {
  if (marks_ == nullptr) return 0.0;
  if (core_.Store().Checked(ParamId::DrawWaveRadioButton)) return (sample - ZoomStart()) / 2.0;
  return marks_->Range.XOf(sample, width());
}

}  // namespace murmitron
