// The window as the plugin's editor: started with --link FILE under Xvfb, a bar moved with the
// mouse is written back to FILE shortly after (whole: written aside and renamed), FILE opens to
// the moved bar, and the window then closes without asking to save. Exits with the skip code
// when Xvfb or xdotool is missing.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "core/murmitron_core.h"
#include "running_program.h"

using namespace murmitron;
using namespace murmitron::test;

class LinkedWindowXvfb : public QObject {
  Q_OBJECT

 private slots:
  void AMovedBarIsWrittenToTheLinkedFile();
};

void LinkedWindowXvfb::AMovedBarIsWrittenToTheLinkedFile() {
  QTemporaryDir scratch;
  QVERIFY(scratch.isValid());
  // The window works in a folder of its own with the data files, as the launcher gives it one;
  // the linked file and its samples lie elsewhere, as the plugin writes them.
  const QString work = scratch.filePath(QStringLiteral("work"));
  const QString link = scratch.filePath(QStringLiteral("link"));
  QVERIFY(QDir().mkpath(work) && QDir().mkpath(link));
  const QDir data(QStringLiteral(MURMITRON_DATA_DIR));
  for (const QString& file : data.entryList(QDir::Files)) {
    QVERIFY(QFile::copy(data.filePath(file), QDir(work).filePath(file)));
  }
  const QDir golden(QStringLiteral(MURMITRON_TEST_DATA "/golden"));
  for (const char* sample : {"golden-sample1.smp", "golden-sample2.smp"}) {
    QVERIFY(QFile::copy(golden.filePath(QLatin1String(sample)),
                        QDir(link).filePath(QLatin1String(sample))));
  }
  const QString file = QDir(link).filePath(QStringLiteral("Plugin sound.mrp"));
  QVERIFY(QFile::copy(golden.filePath(QStringLiteral("samples.mrp")), file));
  const QDateTime handed = QFileInfo(file).lastModified();

  RunningProgram program(work, {QStringLiteral("--link"), file});
  const QString& window = program.Window();
  QVERIFY(!window.isEmpty());
  const QMap<QString, QString> before = program.Dump();
  QCOMPARE(before.value(QStringLiteral("title")), QStringLiteral("Plugin sound.mrp - Murmitron"));
  // Opening writes nothing: the file already holds what the window shows.
  QCOMPARE(QFileInfo(file).lastModified(), handed);

  const QString bar = QStringLiteral("SineGeneratorVolumeBar");
  const QRect place = Places(before).value(bar).Rect;
  QVERIFY(place.isValid());
  const QPoint right(place.left() + place.width() * 9 / 10, place.center().y());
  QElapsedTimer clicked;  // from before xdotool starts: an upper bound
  clicked.start();
  QVERIFY(program.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                       QString::number(right.x()), QString::number(right.y()),
                       QStringLiteral("click"), QStringLiteral("1")}));
  QVERIFY(QTest::qWaitFor([&] { return QFileInfo(file).lastModified() != handed; }, 10000));
  // How long the change took to reach the file, for the record (never a pass or fail here).
  std::printf("linked file rewritten %lld ms after the click\n",
              static_cast<long long>(clicked.elapsed()));
  const QMap<QString, QString> changed = program.Dump();
  QVERIFY(changed.value(bar).toInt() > before.value(bar).toInt());

  // The file opens (its samples beside it) to the bar as the window shows it.
  QVERIFY(QDir::setCurrent(link));
  MurmitronCore opened;
  opened.Start();
  QVERIFY(!opened.OpenPreset(file.toStdString()).has_value());
  QCOMPARE(QString::number(opened.Store().Get(ParamId::SineGeneratorVolumeBar)),
           changed.value(bar));
  QVERIFY(opened.Slots().Samples(0).Count > 0);
  QCOMPARE(QDir(link).entryList(QDir::Files | QDir::Hidden).size(), 3);  // nothing left aside

  // The change is in the file: File > Exit (the menu's last item) has nothing to ask.
  QCOMPARE(changed.value(QStringLiteral("title")), QStringLiteral("Plugin sound.mrp - Murmitron"));
  for (const char* key : {"alt+f", "Up", "Return"}) {
    QVERIFY(program.Xdo({QStringLiteral("key"), QString::fromLatin1(key)}));
  }
  QVERIFY(program.EndsWell());
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!CanDrive()) {
    std::puts("Xvfb or xdotool is not installed: skipped");
    return MURMITRON_SKIP_CODE;
  }
  LinkedWindowXvfb test;
  return QTest::qExec(&test, argc, argv);
}

#include "linked_window_xvfb.moc"
