// The waveform view's pixels: where sample values land and which window of the sound the zoomed
// view shows, read back from the painted image.
#include "ui/wave_view.h"

#include <QImage>
#include <QTest>
#include <algorithm>
#include <vector>

#include "core/murmitron_core.h"
#include "core_probe.h"
#include "slot_files.h"

namespace murmitron {
namespace {

// A column well inside the view, away from the frame and the polyline's start.
constexpr int kProbeColumn = 100;
constexpr int kCentreRow = 36;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kLime = qRgb(0, 255, 0);

}  // namespace

class WaveViewTest : public QObject {
  Q_OBJECT

 private:
  void Set(ParamId id, int32_t value) {
    RenderSuppressor quiet(core_.Store());
    core_.Store().Set(id, value);
  }

  // Draws the sound in the view chosen by button and returns the painted image.
  QImage Paint(ParamId button) {
    Set(button, 1);
    CoreProbe::RedrawWaveform(core_);
    WaveView view(core_, nullptr);
    return view.grab().toImage();
  }

  // The black rows of a column inside the frame.
  static std::vector<int> BlackRows(const QImage& image, int column) {
    std::vector<int> rows;
    for (int y = 1; y < image.height() - 1; ++y)
      if (image.pixel(column, y) == kBlack) rows.push_back(y);
    return rows;
  }

  MurmitronCore core_;

 private slots:
  void HasTheViewsNameAndSize() {
    WaveView view(core_, nullptr);
    QCOMPARE(view.objectName(), QString("WavePaintBox"));
    QCOMPARE(view.size(), QSize(kWaveViewWidth, kWaveViewHeight));
  }

  void SampleValuesLandOnTheirRows_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("top") << 32767 << 1;
    QTest::newRow("zero") << 0 << kCentreRow;
    QTest::newRow("bottom") << -32767 << 71;
  }
  void SampleValuesLandOnTheirRows() {
    QFETCH(int, value);
    QFETCH(int, row);
    test::RenderSound(core_, std::vector<int16_t>(kWaveViewWidth, static_cast<int16_t>(value)));
    const QImage image = Paint(ParamId::DrawFullWaveRadioButton);
    QCOMPARE(BlackRows(image, kProbeColumn), std::vector<int>{row});
  }

  void FrameAndCentreLine() {
    test::RenderSound(core_, std::vector<int16_t>(kWaveViewWidth, int16_t{32767}));
    const QImage image = Paint(ParamId::DrawFullWaveRadioButton);
    QCOMPARE(image.pixel(kProbeColumn, 0), kBlack);
    QCOMPARE(image.pixel(kProbeColumn, kWaveViewHeight - 1), kBlack);
    QCOMPARE(image.pixel(1, kCentreRow), kLime);
    QCOMPARE(image.pixel(kWaveViewWidth - 3, kCentreRow), kLime);
    // The centre line's end point is left out, so the frame shows there.
    QCOMPARE(image.pixel(kWaveViewWidth - 1, kCentreRow), kBlack);
  }

  // A sound of 2W + 1 samples: the zoom window starts at sample 0 for every track bar position
  // but the last, and at sample 1 there. Even samples are high and odd ones low, so the row
  // tells which samples are shown.
  void ZoomWindowStartsAtTheTrackBarsPosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("row");
    QTest::newRow("start") << 0 << 1;
    QTest::newRow("one before the end") << 255 << 1;
    QTest::newRow("end") << 256 << 71;
  }
  void ZoomWindowStartsAtTheTrackBarsPosition() {
    QFETCH(int, position);
    QFETCH(int, row);
    const int32_t count = 2 * kWaveViewWidth + 1;
    std::vector<int16_t> samples(count);
    for (int32_t k = 0; k < count; ++k)
      samples[k] = static_cast<int16_t>(k % 2 == 0 ? 32767 : -32767);
    test::RenderSound(core_, samples);
    Set(ParamId::ViewTrackBar, position);
    const QImage image = Paint(ParamId::DrawWaveRadioButton);
    QCOMPARE(BlackRows(image, kProbeColumn), std::vector<int>{row});
  }
};

}  // namespace murmitron

QTEST_MAIN(murmitron::WaveViewTest)
#include "wave_view_test.moc"
