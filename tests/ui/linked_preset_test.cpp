// The window linked to a preset file: a preset opened from another folder, whose sample is named
// without a folder, has that sample copied beside the linked file, byte for byte as it lay
// there (a byte-swapped one too), so that whoever follows the file finds it. A copy that cannot
// be made is reported and the linked file keeps what it held.
#include "ui/linked_preset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "files/preset_file.h"
#include "recording_window.h"

using namespace murmitron;

class LinkedPresetTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void ASampleNamedWithoutItsFolderIsCopiedBesideTheFile_data();
  void ASampleNamedWithoutItsFolderIsCopiedBesideTheFile();

 private:
  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QString start_;
  std::unique_ptr<QTemporaryDir> scratch_;
};

void LinkedPresetTest::init() {
  start_ = QDir::currentPath();
  scratch_ = std::make_unique<QTemporaryDir>();
  QVERIFY(scratch_->isValid());
}

void LinkedPresetTest::cleanup() { QDir::setCurrent(start_); }

void LinkedPresetTest::ASampleNamedWithoutItsFolderIsCopiedBesideTheFile_data() {
  QTest::addColumn<bool>("swapped");
  QTest::addColumn<bool>("blocked");  // a folder stands where the copy goes
  QTest::newRow("as read") << false << false;
  QTest::newRow("byte-swapped") << true << false;
  QTest::newRow("its place taken by a folder") << false << true;
}

void LinkedPresetTest::ASampleNamedWithoutItsFolderIsCopiedBesideTheFile() {
  QFETCH(bool, swapped);
  QFETCH(bool, blocked);
  const QDir scratch(scratch_->path());
  QVERIFY(scratch.mkpath(QStringLiteral("link")) && scratch.mkpath(QStringLiteral("elsewhere")));
  const QString link = scratch.filePath(QStringLiteral("link/sound.mrp"));
  const QString elsewhere = scratch.filePath(QStringLiteral("elsewhere"));
  {
    MurmitronCore linked;
    linked.Start();
    QVERIFY(!linked.SavePreset(link.toStdString()).has_value());
  }
  // A preset and its sample side by side in another folder, the sample named as it was read.
  QByteArray sample;
  for (int i = 0; i < 3000; ++i) sample.append(static_cast<char>(i * 7 + 1));
  {
    QFile file(QDir(elsewhere).filePath(QStringLiteral("mine.smp")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(sample) == sample.size());
  }
  QVERIFY(QDir::setCurrent(elsewhere));
  {
    MurmitronCore maker;
    maker.Start();
    maker.OpenSample(0, "mine.smp");
    QCOMPARE(maker.Slots().StoredName(0), std::string("mine.smp"));
    if (swapped) maker.ByteSwapSample(0);
    QVERIFY(!maker.SavePreset("other.mrp").has_value());
  }

  const QString copy = scratch.filePath(QStringLiteral("link/mine.smp"));
  if (blocked) QVERIFY(QDir().mkpath(copy));
  const QByteArray handed = Read(link);

  RecordingWindow window{CoreDevices{}};
  window.Start();
  LinkedPreset linked(window, link.toStdString());
  QCOMPARE(linked.Open(), std::string());
  window.Boxes.clear();  // the default samples are not here
  // The open dialog leaves the window in the preset's folder.
  QVERIFY(QDir::setCurrent(elsewhere));
  window.OpenPreset(QDir(elsewhere).filePath(QStringLiteral("other.mrp")).toStdString());
  QCOMPARE(window.Core().Slots().StoredName(0), std::string("mine.smp"));

  if (blocked) {
    QVERIFY(QTest::qWaitFor([&] { return !window.Boxes.empty(); }, 5000));
    QVERIFY(window.Boxes.front().Text.endsWith(QLatin1Char('\n') + copy));
    QCOMPARE(Read(link), handed);
    return;
  }
  QVERIFY(QTest::qWaitFor([&] { return QFile::exists(copy); }, 5000));
  QCOMPARE(Read(copy), sample);
  PresetRecord written;
  QVERIFY(!LoadPresetFile(link.toStdString(), written).has_value());
  QCOMPARE(StoredSampleName(written, 0), std::string("mine.smp"));
  QCOMPARE(StoredByteSwap(written, 0), swapped);
}

QTEST_MAIN(LinkedPresetTest)
#include "linked_preset_test.moc"
