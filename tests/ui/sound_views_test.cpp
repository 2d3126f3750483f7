// The views of the sound under the pages: the switch, the spectrum and spectrogram of a real
// render, the playing cursor, zooming and scrolling, the samples' pictures, and the room the
// area takes in a larger window.
#include "ui/sound_views.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "core/sound_setup.h"
#include "core_probe.h"
#include "fakes.h"
#include "scratch_files.h"
#include "ui/main_window.h"
#include "ui/sample_pictures.h"
#include "ui/spectrum_view.h"
#include "ui/wave_view.h"

namespace murmitron {
namespace {

// A window size at which the views are expected to stand at exactly kWaveViewHeight, with no added
// height to share.
constexpr int kStartWidth = 650;
constexpr int kStartHeight = 457;
// RedColumns matches this exact pixel value, so the cursor is found only where it is painted in
// this colour.
const QRgb kPlayingRed = qRgb(220, 0, 0);

}  // namespace

// Every test gets a fresh window in its own scratch folder from init, shown and exposed, with a
// fake wave output whose position the playback test sets by hand.
class SoundViewsTest : public QObject {
  Q_OBJECT

 private:
  // Dereferenced without a check: the window must hold a SoundViews.
  SoundViews& Views() { return *window_->findChild<SoundViews*>(); }
  MurmitronCore& Core() { return window_->Core(); }

  // Oscillator 1 alone, a sine at `hz`, one second long.
  void RenderSine(int32_t hz) {
    SetOscillator(Core(), 0,
                  {{ParamId::Oscillator1CheckBox, 1},
                   {ParamId::SineGeneratorFrequencyBar, hz},
                   {ParamId::SineGeneratorVolumeBar, 128}});
    // The render is read right after this call, as Core().Sound() and the views' sound number, by
    // the tests that call it.
    Core().RenderAll();
  }

  // Waits for the spectrogram of the sound drawn last.
  bool SpectrogramArrives() {
    // The spectrogram's number catches up with the sound's number once the spectrogram of the
    // latest render is in; up to 30 seconds are allowed for that.
    return QTest::qWaitFor([this] { return Views().SpectrogramNumber() == Views().SoundNumber(); },
                           30000);
  }

  // The columns of a picture of the shown view that hold the playing cursor's colour.
  std::vector<int> RedColumns() {
    const QImage image = Views().grab().toImage();
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
      // One row, five pixels below the middle, is scanned; a vertical cursor line crosses it in a
      // single column.
      if (image.pixel(x, image.height() / 2 + 5) == kPlayingRed) columns.push_back(x);
    }
    return columns;
  }

  // Handed to the core as its wave output; its Position stands in for the device's playing
  // position.
  FakeWaveOut waveOut_;
  std::shared_ptr<const std::string> folder_;
  std::unique_ptr<MainWindow> window_;

 private slots:
  void init() {
    folder_ = test::EnterScratchDir();
    window_ = std::make_unique<MainWindow>(CoreDevices{&waveOut_, nullptr, nullptr, nullptr});
    // The help file is not in the scratch folder; its message box would wait for a click.
    window_->SetErrorSink([](const QString&) {});
    window_->Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    window_.reset();
    folder_.reset();
  }

  void TheSwitchShowsEachViewAndTheWaveformIsTheSpecifiedOne() {
    SoundViews& views = Views();
    QCOMPARE(views.Shown(), SoundViews::Kind::kWaveform);
    auto* waveform = window_->findChild<WaveView*>(QStringLiteral("WavePaintBox"));
    QVERIFY(waveform != nullptr && waveform->isVisible());
    QCOMPARE(waveform->height(), kWaveViewHeight);
    const struct {
      const char* Button;
      SoundViews::Kind Kind;
      const char* Shown;
    } kCases[] = {{"SpectrumViewButton", SoundViews::Kind::kSpectrum, "SpectrumView"},
                  {"SpectrogramViewButton", SoundViews::Kind::kSpectrogram, "SpectrogramView"},
                  {"WaveformViewButton", SoundViews::Kind::kWaveform, "WavePaintBox"}};
    // The cases end on the waveform again, so switching back from another view is checked too.
    for (const auto& c : kCases) {
      auto* button = views.findChild<QToolButton*>(QString::fromLatin1(c.Button));
      QVERIFY(button != nullptr);
      button->click();
      QCOMPARE(views.Shown(), c.Kind);
      QVERIFY(views.findChild<QWidget*>(QString::fromLatin1(c.Shown))->isVisible());
    }
  }

  void SilenceAndAnEmptySoundDrawWithoutAFault() {
    // The start's sound is silence; every view paints it, and then a sound of no samples.
    for (const auto kind : {SoundViews::Kind::kWaveform, SoundViews::Kind::kSpectrum,
                            SoundViews::Kind::kSpectrogram}) {
      Views().Show(kind);
      QVERIFY(!Views().grab().isNull());
    }
    QVERIFY(SpectrogramArrives());
    QVERIFY(!Views().grab().isNull());
    // A narrow zoom and a cursor set on top of the empty sound must paint as well.
    Views().Zoom(0.0, 0.01);
    Views().SetCursor(100.0);
    QVERIFY(!Views().grab().isNull());
  }

  void ASinesSpectrumPeaksAtItsNoteAndItsSpectrogramFollows() {
    RenderSine(440);
    auto* spectrum = Views().findChild<SpectrumView*>();
    // Searching near 450 Hz must land on the 440 Hz peak, within one frequency bin.
    const std::optional<SpectrumView::Peak> peak = spectrum->PeakNear(450.0);
    QVERIFY(peak.has_value());
    const double binHz = Views().CurrentSpectrum().BinHz;
    QVERIFY2(std::abs(peak->Hz - 440.0) <= binHz, qPrintable(QString::number(peak->Hz)));
    // The pointer's text spells the note as the signal generator's label does.
    Views().Show(SoundViews::Kind::kSpectrum);
    const QRect plot = spectrum->rect();
    // PositionOf gives the frequency's fraction of the plot's width; scaling by width - 2 and
    // adding 1 keeps the pointer off the outermost columns.
    const double x = PositionOf(440.0) * (plot.width() - 2) + 1;
    QTest::mouseMove(spectrum, QPoint(static_cast<int>(x), plot.height() / 3));
    QVERIFY2(spectrum->PointerText().contains(QStringLiteral("Hz A-5")),
             qPrintable(spectrum->PointerText()));

    QVERIFY(SpectrogramArrives());
    const std::shared_ptr<const analysis::Spectrogram> image = Views().CurrentSpectrogram();
    // One frame starts every Hop samples from sample 0: with 44100 samples and a hop of 512 that
    // is 44099 / 512 + 1 = 87 frames.
    QCOMPARE(image->Frames, (Core().Sound().Count - 1) / image->Hop + 1);
  }

  void ANewerRenderSupersedesTheSpectrogramUnderWay() {
    QSignalSpy shown(&Views(), &SoundViews::SpectrogramShown);
    RenderSine(220);
    const uint64_t first = Views().SoundNumber();
    // The second render comes before the first spectrogram is done; only the newer sound's
    // spectrogram may be the one left shown.
    RenderSine(880);
    const uint64_t second = Views().SoundNumber();
    QVERIFY(second > first);
    QVERIFY(SpectrogramArrives());
    QCOMPARE(Views().SpectrogramNumber(), second);
  }

  void ThePlayingCursorFollowsTheDevicesPosition() {
    RenderSine(440);
    // The whole sound is drawn, so each position tested below lies within the view.
    SetControls(Core(), {{ParamId::DrawFullWaveRadioButton, 1}});
    CoreProbe::RedrawWaveform(Core());
    Views().FollowPlayback();
    // Before Play, following the device sets no playing mark and paints no red.
    QVERIFY(!Views().Marks().Playing.has_value());
    QVERIFY(RedColumns().empty());

    Core().Play();
    const int32_t count = Core().Sound().Count;
    for (const int32_t position : {0, count / 4, count / 2}) {
      waveOut_.Position = position;
      Views().FollowPlayback();
      QCOMPARE(Views().Marks().Playing, std::optional<int32_t>(position));
      // The red line stands where the polyline draws that sample.
      const std::vector<int> columns = RedColumns();
      QCOMPARE(columns.size(), size_t{1});
      // The cursor may stand at most one pixel from the column where the waveform's polyline draws
      // that sample.
      const double expected = Views().Waveform()->XOfSample(position);
      QVERIFY2(std::abs(columns.front() - expected) <= 1.0,
               qPrintable(QString::number(columns.front())));
    }
    Core().Stop();
    Views().FollowPlayback();
    QVERIFY(!Views().Marks().Playing.has_value());
    QVERIFY(RedColumns().empty());
  }

  void CtrlWheelZoomsADragScrollsAndFitShowsAll() {
    RenderSine(440);
    SetControls(Core(), {{ParamId::DrawFullWaveRadioButton, 1}});
    CoreProbe::RedrawWaveform(Core());
    WaveView* waveform = Views().Waveform();
    const int32_t length = Core().Sound().Count;
    const QPointF middle(waveform->width() / 2.0, waveform->height() / 2.0);
    // An angle delta of 720 is six wheel notches of 120 each; with Ctrl held it zooms in around
    // the pointer.
    QWheelEvent closer(middle, waveform->mapToGlobal(middle), QPoint(), QPoint(0, 720),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(waveform, &closer);
    const TimeRange zoomed = Views().Marks().Range;
    QVERIFY(zoomed.Span() < length / 2);
    // Zoomed around the pointer: the middle of the sound stays in the middle.
    QVERIFY(std::abs((zoomed.Begin() + zoomed.End()) / 2 - length / 2) < length / 100);
    // The core draws the stretch: the polyline's last point is the stretch's last column.
    QCOMPARE(Core().Waveform().Polyline().size(), static_cast<size_t>(waveform->width() + 1));

    // A drag of 100 pixels to the left moves the shown stretch later in the sound without changing
    // its span.
    QTest::mousePress(waveform, Qt::LeftButton, {}, QPoint(300, 30));
    QTest::mouseMove(waveform, QPoint(200, 30));
    QTest::mouseRelease(waveform, Qt::LeftButton, {}, QPoint(200, 30));
    QVERIFY(Views().Marks().Range.Begin() > zoomed.Begin());
    QCOMPARE(Views().Marks().Range.Span(), zoomed.Span());
    QVERIFY(!Views().Marks().Cursor.has_value());  // a drag sets no cursor

    // A click without a drag places the cursor.
    QTest::mouseClick(waveform, Qt::LeftButton, {}, QPoint(100, 30));
    QVERIFY(Views().Marks().Cursor.has_value());

    Views().findChild<QToolButton*>(QStringLiteral("FitViewButton"))->click();
    QVERIFY(Views().Marks().Range.Fitted());
  }

  void TheSamplesPicturesNameTheirFilesAndLengths() {
    auto* first = window_->findChild<SamplePicture*>(QStringLiteral("Sample1Picture"));
    auto* second = window_->findChild<SamplePicture*>(QStringLiteral("Sample2Picture"));
    QVERIFY(first != nullptr && second != nullptr);
    QCOMPARE(first->toolTip(), QStringLiteral("Sample 1: empty"));
    std::vector<uint8_t> bytes(2 * 22050, 0);
    // Each second byte sets a sample's high byte, so the picture has something other than silence
    // to draw.
    for (size_t i = 0; i < bytes.size(); i += 2) bytes[i + 1] = static_cast<uint8_t>(i % 64);
    test::WriteBytes("drum.smp", bytes);
    // Slot index 1 is sample 2, so the second picture's tooltip changes: 22050 samples give 0.500
    // s, which implies a rate of 44100 samples per second.
    CoreProbe::LoadSample(Core(), 1, "drum.smp");
    Core().RenderAll();
    QCOMPARE(second->toolTip(), QStringLiteral("Sample 2: drum.smp, 22050 samples, 0.500 s"));
    QVERIFY(!second->grab().isNull());
  }

  void TheAreaTakesAShareOfAddedHeight() {
    window_->resize(kStartWidth, kStartHeight);
    // The short wait lets the resize reach the layout before the height is compared.
    QTest::qWait(50);
    QCOMPARE(Views().height(), kWaveViewHeight);
    window_->resize(1000, 700);
    // Retried until the views take at least a quarter of the new height, 175 of 700 pixels.
    QTRY_VERIFY(Views().height() >= 700 / 4);
  }
};

}  // namespace murmitron

QTEST_MAIN(murmitron::SoundViewsTest)
#include "sound_views_test.moc"
