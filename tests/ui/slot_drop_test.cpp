// Audio files in and out of the window: the File menu's import and export entries, and files
// dropped on the sample slots of the Mixer page. Runs offscreen.
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "fakes.h"
#include "files/sound_export.h"
#include "scratch_files.h"
#include "ui/main_window.h"

using namespace murmitron;

namespace {

class SlotDropTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void TheFileMenuOffersImportAndExport();
  void AFileDroppedOnASlotsAreaLoadsIntoThatSlot();

 private:
  // The Mixer page's content, inside its scroll area.
  QWidget* Mixer() const {
    return qobject_cast<QScrollArea*>(window_->Tabs()->widget(0))->widget();
  }
  QPoint CentreOnMixer(const QWidget* widget) const {
    return widget->mapTo(Mixer(), widget->rect().center());
  }
  // Drops a local file at a point of the Mixer page; true when the page took it.
  bool Drop(const QString& path, const QPoint& at);

  std::unique_ptr<QTemporaryDir> folder_;
  QString previous_;
  std::unique_ptr<MainWindow> window_;
  QStringList errors_;
};

void SlotDropTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  previous_ = QDir::currentPath();
  QDir::setCurrent(folder_->path());
  window_ = std::make_unique<MainWindow>(CoreDevices{});
  // The manual and the default samples are not in this folder: their boxes are not waited for.
  window_->SetErrorSink([this](const QString& text) { errors_ << text; });
  window_->Start();
  errors_.clear();
}

void SlotDropTest::cleanup() {
  window_.reset();
  QDir::setCurrent(previous_);
  folder_.reset();
}

bool SlotDropTest::Drop(const QString& path, const QPoint& at) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Mixer(), &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Mixer(), &drop);
  return drop.isAccepted();
}

void SlotDropTest::TheFileMenuOffersImportAndExport() {
  QMenu* file = window_->menuBar()->findChildren<QMenu*>().value(0);
  QVERIFY(file != nullptr);
  QStringList texts;
  for (const QAction* action : file->actions()) texts << action->text();
  for (const char* entry :
       {"Import audio into sample 1...", "Import audio into sample 2...", "Export sound as..."}) {
    QVERIFY2(texts.contains(QString::fromLatin1(entry)), entry);
  }
}

void SlotDropTest::AFileDroppedOnASlotsAreaLoadsIntoThatSlot() {
  std::vector<int16_t> samples = {100, -200, 300, -400, 500};
  const std::string dir = folder_->path().toStdString();
  test::WriteBytes(dir + "/drum.wav",
                   EncodeSound(SaveFormat::Wav, {int32_t(samples.size()), samples.data()}));
  test::WriteBytes(dir + "/raw.smp", {1, 0, 2, 0});
  const auto* box2 = window_->findChild<QWidget*>(QStringLiteral("Sample2CheckBox"));
  const QLabel* name1 = window_->ValueLabel(LabelId::Sample1Name);
  QVERIFY(box2 != nullptr && name1 != nullptr);
  const MurmitronCore& core = window_->Core();

  // Laid out as shown, so that the areas lie where the user sees them.
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->Tabs()->setCurrentIndex(0);
  QCoreApplication::processEvents();
  QVERIFY(Drop(folder_->filePath("drum.wav"), CentreOnMixer(box2)));
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char(10))));
  QCOMPARE(core.Slots().Samples(kSlot2).Count, 5);
  QCOMPARE(core.Slots().Samples(kSlot2).Samples[4], int16_t{500});
  QCOMPARE(core.Label(LabelId::Sample2Name), std::string("drum.smp"));

  QVERIFY(Drop(folder_->filePath("raw.smp"), CentreOnMixer(name1)));
  QCOMPARE(core.Slots().Samples(kSlot1).Count, 2);
  QCOMPARE(core.Label(LabelId::Sample1Name), std::string("raw.smp"));

  // Elsewhere on the page nothing is taken.
  QVERIFY(
      !Drop(folder_->filePath("drum.wav"), QPoint(Mixer()->width() - 2, Mixer()->height() - 2)));
  QCOMPARE(core.Slots().Samples(kSlot1).Count, 2);
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
}

}  // namespace

QTEST_MAIN(SlotDropTest)
#include "slot_drop_test.moc"
