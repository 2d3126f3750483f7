/*
 * Draws the cursor, playing position and loop end as vertical lines, and builds the time,
 * frequency and note texts. It also maps between the spectrum's log frequency axis and 0..1.
 * PaintTimeMarks wraps its drawing in save and restore, so the caller's pen comes back unchanged.
 */
#include "ui/time_marks.h"

#include <QPainter>
#include <QRect>
#include <cmath>

#include "analysis/pitch.h"
#include "core/labels.h"
#include "engine/sample_buffer.h"

namespace murmitron {
namespace {

const QColor kPlayingColour(220, 0, 0);
const QColor kCursorColour(0, 90, 255);
const QColor kLoopEndColour(128, 128, 128);
constexpr int32_t kThousand = 1000;

void Line(QPainter& painter, const QRect& area, double x, const QPen& pen) {
  // x is relative to the area's left edge, so a mark left of 0 or past the width draws nothing.
  if (x < 0.0 || x > area.width()) return;
  painter.setPen(pen);
  const int column = area.left() + static_cast<int>(std::lround(x));
  painter.drawLine(column, area.top(), column, area.bottom());
}

}  // namespace

void PaintTimeMarks(QPainter& painter, const TimeMarks& marks, const QRect& area,
                    const std::function<double(double)>& xOf, bool loopEnd) {
  painter.save();
  // A loop end of 0 counts as no loop; the cursor and playing lines come after it, so they are
  // drawn over it.
  if (loopEnd && marks.LoopEnd > 0) {
    Line(painter, area, xOf(marks.LoopEnd), QPen(kLoopEndColour, 1, Qt::DashLine));
  }
  if (marks.Cursor) Line(painter, area, xOf(*marks.Cursor), QPen(kCursorColour));
  if (marks.Playing) Line(painter, area, xOf(*marks.Playing), QPen(kPlayingColour));
  painter.restore();
}

QString SecondsText(double sample, int32_t span) {
  // Enough decimals that neighbouring columns of a view can be told apart.
  const double spanSeconds = static_cast<double>(span) / kSampleRate;
  // Example: a 0.5 s span gives 3 decimals, a 30 s span gives 1.
  const int decimals = spanSeconds >= 10.0  ? 1
                       : spanSeconds >= 1.0 ? 2
                       : spanSeconds >= 0.1 ? 3
                                            : 4;
  return QStringLiteral("%1 s").arg(sample / kSampleRate, 0, 'f', decimals);
}

double FrequencyAt(double position) {
  // Position 0 gives 20 Hz, 1 gives 22050 Hz, and 0.5 gives their geometric mean, about 664 Hz;
  // PositionOf inverts this.
  return kLowestShownHz * std::pow(kHighestShownHz / kLowestShownHz, position);
}

double PositionOf(double hz) {
  return std::log(hz / kLowestShownHz) / std::log(kHighestShownHz / kLowestShownHz);
}

QString FrequencyLabel(double hz) {
  // 5000 becomes "5k"; anything below 1000 is written as the plain number.
  if (hz >= kThousand) return QStringLiteral("%1k").arg(hz / kThousand);
  return QString::number(hz);
}

QString FrequencyAndNote(double hz) {
  return QStringLiteral("%1 Hz %2")
      .arg(hz, 0, 'f', 1)
      .arg(QString::fromStdString(NoteName(analysis::NearestKey(hz))));
}

}  // namespace murmitron
