// What every view of the sound marks on its time axis, and how those marks are drawn.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/time_range.h"

class QPainter;
class QRect;

namespace murmitron {

struct TimeMarks {
  TimeRange Range;
  std::optional<int32_t> Cursor;   // chosen with a click; the spectrum looks around it
  std::optional<int32_t> Playing;  // where the device is while the sound plays
  int32_t LoopEnd = 0;             // the first sample the loop leaves out
};

// Vertical lines over `area` at the marks that fall inside it; xOf turns a sample into an x
// relative to the area's left edge. The loop's end is drawn only where asked.
void PaintTimeMarks(QPainter& painter, const TimeMarks& marks, const QRect& area,
                    const std::function<double(double)>& xOf, bool loopEnd);

// "0.25 s" with as many decimals as a view of this span needs.
QString SecondsText(double sample, int32_t span);

// The log frequency axis of the spectrum and the spectrogram: 20 Hz at 0, 22050 Hz at 1.
inline constexpr double kLowestShownHz = 20.0;
inline constexpr double kHighestShownHz = 22050.0;
double FrequencyAt(double position);
double PositionOf(double hz);
// The frequencies the axes label, and their text ("200", "2k").
inline constexpr double kAxisFrequencies[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
QString FrequencyLabel(double hz);
// "440.0 Hz A-5": a frequency and the nearest note as the program's labels spell it.
QString FrequencyAndNote(double hz);

}  // namespace murmitron
