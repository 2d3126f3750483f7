// The stretch of the sound the views show, zoomed and scrolled in time, and where a column of a
// view of some width lies in it.
#pragma once

#include <cstdint>

namespace murmitron {

class TimeRange {
 public:
  // Never closer in than this many samples across a view.
  static constexpr int32_t kNarrowest = 32;

  // A new sound's length: the stretch stays where it was while it fits, else the view fits.
  void SetLength(int32_t count);
  int32_t Length() const { return length_; }
  void Fit();
  bool Fitted() const { return begin_ == 0 && end_ == length_; }
  int32_t Begin() const { return begin_; }
  int32_t End() const { return end_; }
  int32_t Span() const { return end_ - begin_; }

  // Zooms by factor (below 1 closer in) keeping `sample` where it is on the screen.
  void ZoomAround(double sample, double factor);
  // Moves the stretch by this many samples, held to the sound.
  void Pan(double samples);

  // The sample at x of a view `width` pixels wide, and the x of a sample.
  double SampleAt(double x, int32_t width) const;
  double XOf(double sample, int32_t width) const;

 private:
  void Place(double begin, double span);

  int32_t length_ = 0;
  int32_t begin_ = 0;
  int32_t end_ = 0;
};

}  // namespace murmitron
