#include "ui/graph_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace murmitron {
namespace {

const QColor kGridColour(0, 255, 0);
// A point is marked by a round dot this many pixels across, centred on it.
constexpr int kDotSize = 6;
// The vertical grid lines divide the width into eighths.
constexpr int kGridColumns = 8;

QPoint PixelOf(const GraphPoint& point, int w, int h) {
  return {GraphPixelColumn(point.X, w), GraphPixelRow(point.Y, h)};
}

void DrawDot(QPainter& painter, QPoint centre) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(centre.x() - kDotSize / 2, centre.y() - kDotSize / 2, kDotSize, kDotSize);
  painter.restore();
}

int PixelX(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().x())); }
int PixelY(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().y())); }

}  // namespace

GraphArea::GraphArea(DrawnCurve& curve, QWidget* parent) : QWidget(parent), curve_(curve) {
  setObjectName("GraphBox");
}

void GraphArea::RepaintNow() { repaint(); }

// The curve is always settled by the time it is drawn: its positions span 0..16384 and it has
// 2..128 points.
void GraphArea::paintEvent(QPaintEvent* /*event*/) {
  const GraphCurve& curve = curve_.Curve();
  const int w = width();
  const int h = height();
  // The vertical grid lines run to the panel's bottom, past the area, where they are clipped.
  const int panelHeight = parentWidget() != nullptr ? parentWidget()->height() : h;
  QPainter painter(this);

  // Qt's rectangle outline covers one pixel more than its size, hence the - 1.
  painter.setPen(Qt::black);
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRect(0, 0, w - 1, h - 1);

  painter.setPen(kGridColour);
  for (const int row : {h / 2, h / 4, 3 * h / 4}) painter.drawLine(0, row, w - 1, row);
  painter.drawLine(w / 2, 0, w / 2, panelHeight);
  for (int k = 1; k < kGridColumns; ++k) {
    const int column = k * w / kGridColumns;
    painter.drawLine(column, 0, column, panelHeight);
  }

  painter.setPen(Qt::black);
  QPoint previous = PixelOf(curve.Points[0], w, h);
  DrawDot(painter, previous);
  for (int32_t j = 1; j < curve.Count; ++j) {
    const QPoint current = PixelOf(curve.Points[j], w, h);
    painter.drawLine(previous, current);
    DrawDot(painter, current);
    previous = current;
  }
}

void GraphArea::mousePressEvent(QMouseEvent* event) {
  curve_.PressAt(PixelX(event), PixelY(event), width(), height());
}

void GraphArea::mouseMoveEvent(QMouseEvent* event) {
  curve_.DragTo(PixelX(event), PixelY(event), width(), height());
}

void GraphArea::mouseReleaseEvent(QMouseEvent* /*event*/) {
  curve_.Release(height());
  emit StrokeFinished();
}

}  // namespace murmitron
