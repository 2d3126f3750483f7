// The sound's magnitude spectrum on a log frequency axis from 20 Hz to 22050 Hz, in dB: of the
// stretch shown, or of a window around the cursor. The pointer shows the peak near it with its
// note; a strip along the bottom is the time axis, where a click or drag sets the cursor.
#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

namespace murmitron {

class SoundViews;

class SpectrumView : public QWidget {
  Q_OBJECT

 public:
  SpectrumView(SoundViews& views, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  bool OnTimeStrip(const QPointF& point) const;
  double SampleAtX(double x) const;
  // The peak near a frequency: its refined frequency and level; nullopt with no sound.
  struct Peak {
    double Hz = 0.0;
    double Db = 0.0;
  };
  std::optional<Peak> PeakNear(double hz);
  // The text the pointer shows at x, empty where it points at no spectrum.
  QString PointerText() const { return pointerText_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QRect PlotArea() const;
  QRect StripArea() const;
  void PaintGrid(QPainter& painter, const QRect& plot, double topDb) const;
  void PaintLabels(QPainter& painter, const QRect& plot, double topDb) const;
  void PaintCurve(QPainter& painter, const QRect& plot, double topDb);
  void PaintStrip(QPainter& painter, const QRect& strip) const;

  SoundViews& views_;
  std::optional<double> pointerX_;
  QString pointerText_;
};

}  // namespace murmitron
