/*
 * Draws the spectrogram view. SpectrogramPicture turns a spectrogram into an image: each column
 * takes the frame nearest the sample at its centre, and each row takes the bins BinsOfRows gave
 * its frequency band. Each cell's level becomes a colour measured down from the loudest level.
 * SpectrogramView caches that picture and paints it under the time marks and frequency labels. It
 * also shows the time and frequency under the pointer.
 */
#include "ui/spectrogram_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/waveform_view.h"
#include "ui/colour_map.h"
#include "ui/sound_views.h"

namespace murmitron {
namespace {

// The colours span this many dB below the loudest level; anything quieter is black.
constexpr double kColourRangeDb = 90.0;
const QColor kLabelColour(235, 235, 235);

// The bins a row of the picture covers: all from First to Last, or, where a row is narrower
// than a bin, the level between two bins.
struct RowBins {
  // Last below First marks a row whose band holds no whole bin; the defaults describe such a row.
  int32_t First = 0;
  int32_t Last = -1;
  int32_t Below = 0;
  double Fraction = 0.0;
};

std::vector<RowBins> BinsOfRows(const analysis::Spectrogram& image, int height) {
  std::vector<RowBins> rows(static_cast<size_t>(height));
  const double binHz = image.BinHz();
  for (int y = 0; y < height; ++y) {
    // Row 0 is the top: the highest frequencies.
    const double low = FrequencyAt(1.0 - static_cast<double>(y + 1) / height) / binHz;
    const double high = FrequencyAt(1.0 - static_cast<double>(y) / height) / binHz;
    RowBins& row = rows[static_cast<size_t>(y)];
    row.First = std::clamp(static_cast<int32_t>(std::ceil(low)), 0, image.Bins - 1);
    row.Last = std::clamp(static_cast<int32_t>(std::floor(high)), 0, image.Bins - 1);
    const double middle = (low + high) / 2.0;
    // Below stops at Bins - 2 so that Below + 1 is still a valid bin for the blend.
    row.Below = std::clamp(static_cast<int32_t>(middle), 0, std::max(0, image.Bins - 2));
    row.Fraction = std::clamp(middle - row.Below, 0.0, 1.0);
  }
  return rows;
}

double RowLevel(const float* frame, const RowBins& row, int32_t bins) {
  // A row covering bins 10 to 13 shows their highest level. A narrower row blends the two bins
  // around its middle by Fraction.
  if (row.Last >= row.First) return *std::max_element(frame + row.First, frame + row.Last + 1);
  // With a single bin there is nothing to blend between.
  if (bins < 2) return frame[0];
  return frame[row.Below] + (frame[row.Below + 1] - frame[row.Below]) * row.Fraction;
}

}  // namespace

QImage SpectrogramPicture(const analysis::Spectrogram& image, int32_t begin, int32_t end, int width,
                          int height) {
  QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  // The fill is the colour of level 0, which is also all an empty spectrogram or a zero size gets.
  picture.fill(LevelColour(0.0));
  if (image.Frames <= 0 || image.Bins <= 0 || width <= 0 || height <= 0) return picture;
  const float loudest = *std::max_element(image.Db.begin(), image.Db.end());
  // If the loudest level is -10 dB, the floor is -100, and a cell at -55 dB gets level 0.5.
  const double floor = loudest - kColourRangeDb;
  const std::vector<RowBins> rows = BinsOfRows(image, height);
  const double span = std::max(1, end - begin);
  for (int x = 0; x < width; ++x) {
    // Each column takes the sample at its centre. With begin 0, end 1000 and width 100, column 0
    // takes sample 5, which with a Hop of 256 rounds to frame 0. Frames past the end hold at the
    // last one.
    const double sample = begin + (x + 0.5) * span / width;
    const int32_t frame =
        std::clamp(static_cast<int32_t>(std::lround(sample / image.Hop)), 0, image.Frames - 1);
    const float* levels = image.Db.data() + static_cast<size_t>(frame) * image.Bins;
    for (int y = 0; y < height; ++y) {
      const double db = RowLevel(levels, rows[static_cast<size_t>(y)], image.Bins);
      picture.setPixel(x, y, LevelColour((db - floor) / kColourRangeDb));
    }
  }
  return picture;
}

SpectrogramView::SpectrogramView(SoundViews& views, QWidget* parent)
    : QWidget(parent), views_(views) {
  setObjectName(QStringLiteral("SpectrogramView"));
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize SpectrogramView::sizeHint() const { return {kWaveViewWidth, kWaveViewHeight}; }
QSize SpectrogramView::minimumSizeHint() const { return {0, 0}; }

const QImage& SpectrogramView::Picture() {
  const analysis::Spectrogram* image = views_.CurrentSpectrogram().get();
  const TimeMarks& marks = views_.Marks();
  // The picture is rebuilt only when the spectrogram's address, the view's size or the stretch's
  // ends differ from the last build.
  if (image != pictured_ || picture_.size() != size() || picturedBegin_ != marks.Range.Begin() ||
      picturedEnd_ != marks.Range.End()) {
    picture_ = image != nullptr ? SpectrogramPicture(*image, marks.Range.Begin(), marks.Range.End(),
                                                     width(), height())
                                : QImage();
    pictured_ = image;
    picturedBegin_ = marks.Range.Begin();
    picturedEnd_ = marks.Range.End();
  }
  return picture_;
}

void SpectrogramView::mouseMoveEvent(QMouseEvent* event) {
  const TimeMarks& marks = views_.Marks();
  // With no height or an empty stretch there is no position to report.
  if (height() <= 0 || marks.Range.Length() <= 0) return;
  const double sample = marks.Range.SampleAt(event->position().x(), width());
  const double hz = FrequencyAt(1.0 - event->position().y() / height());
  pointerText_ = tr("%1, %2").arg(SecondsText(sample, marks.Range.Span()), FrequencyAndNote(hz));
  update();
}

void SpectrogramView::leaveEvent(QEvent* /*event*/) {
  pointerText_.clear();
  update();
}

void SpectrogramView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QImage& picture = Picture();
  if (picture.isNull()) {
    painter.fillRect(rect(), LevelColour(0.0));
  } else {
    painter.drawImage(0, 0, picture);
  }
  const TimeMarks& marks = views_.Marks();
  PaintTimeMarks(
      painter, marks, rect(), [&](double sample) { return marks.Range.XOf(sample, width()); },
      /*loopEnd=*/true);

  painter.setPen(kLabelColour);
  const QFontMetrics metrics = painter.fontMetrics();
  // Starting one line below the bottom lets the first label pass the spacing test.
  int lastLabel = height() + metrics.height();
  for (const double hz : kAxisFrequencies) {
    const int y = static_cast<int>((1.0 - PositionOf(hz)) * height());
    // Upwards, each label where it clears the one below and the edges.
    if (y - metrics.ascent() < 0 || y + metrics.descent() > height() ||
        lastLabel - y < metrics.height()) {
      continue;
    }
    lastLabel = y;
    painter.drawLine(0, y, 3, y);
    painter.drawText(5, y + metrics.ascent() / 2, FrequencyLabel(hz));
  }
  if (!pointerText_.isEmpty()) {
    // The pointer's time and frequency sit centred along the bottom edge.
    painter.drawText(rect().adjusted(4, 0, -4, -metrics.descent()),
                     Qt::AlignBottom | Qt::AlignHCenter, pointerText_);
  }
}

}  // namespace murmitron
