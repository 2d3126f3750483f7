/*
 * Keeps the shown stretch [begin, end) inside a sound of known length and maps between samples and
 * columns. ZoomAround and Pan both go through Place, which clamps the span and the position.
 */
#include "ui/time_range.h"

#include <algorithm>
#include <cmath>

namespace murmitron {

void TimeRange::SetLength(int32_t count) {
  const bool fitted = Fitted();
  length_ = std::max(count, 0);
  // A stretch that showed the whole sound follows the new length; one that no longer fits, or is
  // empty, is reset to the whole.
  if (fitted || end_ > length_ || Span() <= 0) Fit();
}

void TimeRange::Fit() {
  begin_ = 0;
  end_ = length_;
}

void TimeRange::Place(double begin, double span) {
  // The span goes below 32 samples only when the sound itself is shorter.
  const double narrowest = std::min<double>(kNarrowest, length_);
  span = std::clamp(span, narrowest, static_cast<double>(length_));
  begin = std::clamp(begin, 0.0, length_ - span);
  begin_ = static_cast<int32_t>(std::lround(begin));
  end_ = std::min(length_, begin_ + static_cast<int32_t>(std::lround(span)));
}

void TimeRange::ZoomAround(double sample, double factor) {
  if (length_ <= 0 || !(factor > 0.0)) return;
  const double span = Span() * factor;
  // Example: stretch 1000–2000 zoomed around 1250 by 0.5 gives share 0.25, span 500 and begin
  // 1125.
  const double share = Span() > 0 ? (sample - begin_) / Span() : 0.0;
  Place(sample - share * span, span);
}

void TimeRange::Pan(double samples) {
  if (length_ <= 0) return;
  Place(begin_ + samples, Span());
}

double TimeRange::SampleAt(double x, int32_t width) const {
  if (width <= 0) return begin_;
  return begin_ + x * Span() / width;
}

double TimeRange::XOf(double sample, int32_t width) const {
  if (Span() <= 0) return 0.0;
  return (sample - begin_) * width / Span();
}

}  // namespace murmitron
