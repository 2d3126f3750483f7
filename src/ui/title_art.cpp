// The title picture: layered waves over a night-blue gradient, an envelope outline and the
// program's name.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "ui/about_box.h"

namespace murmitron {
namespace {

constexpr int kArtWidth = 260;
constexpr int kArtHeight = 200;
constexpr int kWaveBaseline = 120;
constexpr int kTitlePointSize = 22;

struct WaveLayer {
  QColor Colour;
  double Amplitude;  // pixels
  double Cycles;     // across the width
  double Phase;      // radians
  double Overtone;   // share of the second harmonic
};

constexpr double kPi = std::numbers::pi;

QPainterPath WavePath(const WaveLayer& layer) {
  QPainterPath path;
  for (int x = 0; x <= kArtWidth; ++x) {
    const double t = 2 * kPi * layer.Cycles * x / kArtWidth + layer.Phase;
    // The wave swells towards the middle, like a note under an envelope.
    const double swell = std::sin(kPi * x / kArtWidth);
    const double y =
        kWaveBaseline - layer.Amplitude * swell * (std::sin(t) + layer.Overtone * std::sin(2 * t));
    if (x == 0) {
      path.moveTo(x, y);
    } else {
      path.lineTo(x, y);
    }
  }
  return path;
}

}  // namespace

QImage TitleArt() {
  QImage art(kArtWidth, kArtHeight, QImage::Format_RGB32);
  QPainter painter(&art);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, kArtHeight);
  sky.setColorAt(0, QColor(12, 16, 48));
  sky.setColorAt(1, QColor(60, 20, 80));
  painter.fillRect(art.rect(), sky);

  // Attack, decay, sustain and release, faint behind the waves.
  painter.setPen(QPen(QColor(90, 90, 160), 2));
  const QPointF envelope[] = {{10, 180}, {50, 70}, {90, 110}, {190, 110}, {250, 180}};
  painter.drawPolyline(envelope, std::size(envelope));

  const WaveLayer layers[] = {
      {QColor(0, 160, 255), 40, 3, 0, 0.3},
      {QColor(255, 80, 200), 30, 5, 1.0, 0.5},
      {QColor(120, 255, 120), 22, 8, 2.0, 0.2},
  };
  for (const WaveLayer& layer : layers) {
    painter.setPen(QPen(layer.Colour, 2));
    painter.drawPath(WavePath(layer));
  }

  QFont title = painter.font();
  title.setPointSize(kTitlePointSize);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(255, 230, 150));
  painter.drawText(QRect(0, 10, kArtWidth, 50), Qt::AlignCenter, "Murmitron");
  return art;
}

}  // namespace murmitron
