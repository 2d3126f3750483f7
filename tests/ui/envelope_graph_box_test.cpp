// The curve editor: its layout, the grid and curve pixels, the buttons, and a whole mouse
// stroke delivered through the window system, so that the mouse capture beyond the area counts.
#include "ui/envelope_graph_box.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <vector>

#include "params/drawn_curve.h"

namespace murmitron {
namespace {

constexpr int kBoxWidth = 617;
constexpr int kBoxHeight = 257;
const QRect kArea(64, 8, 545, 241);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kLime = qRgb(0, 255, 0);

bool IsLime(const QImage& image, int x, int y) { return image.pixel(x, y) == kLime; }

// The flat zero line runs along the middle row; the end dots are centred on columns 0 and 545,
// so only their inner halves show.
bool ShowsTheFlatLine(const QImage& image) {
  return image.pixel(300, 120) == kBlack && image.pixel(300, 119) != kBlack &&
         image.pixel(1, 119) == kBlack && image.pixel(543, 119) == kBlack &&
         image.pixel(10, 119) != kBlack;
}

// A line along the top edge of the area.
GraphCurve TopEdge() {
  GraphCurve curve;
  curve.Points[0] = {0, kGraphMaxValue};
  curve.Points[1] = {kGraphMaxPosition, kGraphMaxValue};
  return curve;
}

}  // namespace

class EnvelopeGraphBoxTest : public QObject {
  Q_OBJECT

 private:
  // A hidden widget learns of its new size only when shown.
  QImage PaintArea(EnvelopeGraphBox& box) {
    box.show();
    return box.GraphBox()->grab().toImage();
  }

  // A pointer position in the drawing area, as the window sees it.
  static QPoint InWindow(int x, int y) { return kArea.topLeft() + QPoint(x, y); }

  DrawnCurve curve_;

 private slots:
  void init() { curve_ = DrawnCurve(); }

  void AreaKeepsItsMargins() {
    EnvelopeGraphBox box(curve_);
    box.resize(kBoxWidth, kBoxHeight);
    box.show();
    QCOMPARE(box.GraphBox()->geometry(), kArea);
    box.resize(kBoxWidth + 100, kBoxHeight + 10);
    QCOMPARE(box.GraphBox()->size(), kArea.size() + QSize(100, 10));
  }

  void GridRowsAndColumns() {
    // A curve along the top edge keeps the middle grid row visible.
    curve_.Load(TopEdge());
    EnvelopeGraphBox box(curve_);
    box.resize(kBoxWidth, kBoxHeight);
    const QImage image = PaintArea(box);
    std::vector<int> rows, columns;
    for (int y = 0; y < image.height(); ++y)
      if (IsLime(image, 10, y)) rows.push_back(y);
    for (int x = 0; x < image.width(); ++x)
      if (IsLime(image, x, 10)) columns.push_back(x);
    QCOMPARE(rows, (std::vector<int>{60, 120, 180}));
    QCOMPARE(columns, (std::vector<int>{68, 136, 204, 272, 340, 408, 476}));
  }

  void FlatLineWithEndDots() {
    EnvelopeGraphBox box(curve_);
    box.resize(kBoxWidth, kBoxHeight);
    QVERIFY(ShowsTheFlatLine(PaintArea(box)));
  }

  // The editor draws the curve as it is: a damaged one has become the flat line as it came in.
  void DamagedCurveIsShownAsTheFlatLine() {
    EnvelopeGraphBox box(curve_);
    box.resize(kBoxWidth, kBoxHeight);
    PaintArea(box);
    GraphCurve damaged = TopEdge();
    damaged.Count = 200;
    curve_.Load(damaged);
    QCOMPARE(curve_.Curve().Count, 2);
    QVERIFY(ShowsTheFlatLine(PaintArea(box)));
  }

  void ButtonsEditTheCurve() {
    GraphCurve ramp;
    ramp.Points[0] = {0, 100};
    ramp.Points[1] = {kGraphMaxPosition, 300};
    curve_.Load(ramp);
    const GraphCurve& curve = curve_.Curve();
    EnvelopeGraphBox box(curve_);
    QTest::mouseClick(box.InvertButton(), Qt::LeftButton);
    QCOMPARE(curve.Points[0].Y, -100);
    QTest::mouseClick(box.ReverseButton(), Qt::LeftButton);
    QCOMPARE(curve.Points[0].Y, -300);
    QTest::mouseClick(box.ResetButton(), Qt::LeftButton);
    QCOMPARE(curve.Points[0], (GraphPoint{0, 0}));
    QCOMPARE(curve.Points[1], (GraphPoint{kGraphMaxPosition, 0}));
  }

  // Insert with the right button, drag near the middle, release (snaps to zero), then grab the
  // point again and drag it far above the window: it is deleted.
  void MouseStroke() {
    EnvelopeGraphBox box(curve_);
    box.resize(kBoxWidth, kBoxHeight);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QWindow* window = box.windowHandle();
    const GraphCurve& curve = curve_.Curve();

    QTest::mousePress(window, Qt::RightButton, {}, InWindow(272, 60));
    QCOMPARE(curve.Count, 3);
    QCOMPARE(curve_.DragIndex(), 1);
    QCOMPARE(curve.Points[1], (GraphPoint{8176, 16452}));

    QTest::mouseMove(window, InWindow(300, 121));
    QCOMPARE(curve.Points[1], (GraphPoint{9018, -135}));
    QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(300, 121));
    QCOMPARE(curve.Points[1], (GraphPoint{9018, 0}));
    QCOMPARE(curve_.DragIndex(), -1);

    // Without a button held, moving changes nothing.
    QTest::mouseMove(window, InWindow(200, 30));
    QCOMPARE(curve.Points[1], (GraphPoint{9018, 0}));

    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(299, 120));
    QCOMPARE(curve_.DragIndex(), 1);
    QTest::mouseMove(window, InWindow(299, -70));
    QCOMPARE(curve.Count, 2);
    QCOMPARE(curve_.DragIndex(), -1);
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(299, -70));
    QCOMPARE(curve.Count, 2);
  }

  void UnhooksTheCurveWhenGone() {
    { EnvelopeGraphBox box(curve_); }
    QVERIFY(!curve_.OnRepaint);
    curve_.Invert();
  }
};

}  // namespace murmitron

QTEST_MAIN(murmitron::EnvelopeGraphBoxTest)
#include "envelope_graph_box_test.moc"
