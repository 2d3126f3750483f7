// The real program under Xvfb, driven from the keyboard: Ctrl+B shows the preset browser, the
// search finds the user's laser preset as "laser" is typed, Down opens it (the window then shows
// its settings and its name), and Esc brings back everything the window showed before.
// Exits with the skip code when Xvfb or xdotool is missing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <span>
#include <utility>

#include "core/murmitron_core.h"
#include "running_program.h"
#include "ui/qt_text.h"

using namespace murmitron;
using namespace murmitron::test;

namespace {

// The laser's sound, away from the start values; a kick beside it must not be found.
struct Change {
  ParamId Id;
  int32_t Value;
};
constexpr Change kLaser[] = {{ParamId::Env1AttackBar, 37}, {ParamId::MainVolumeBar, 200}};
constexpr Change kKick[] = {{ParamId::Env1AttackBar, 12}};

}  // namespace

class PresetBrowserXvfb : public QObject {
  Q_OBJECT

 private slots:
  void TypedSearchDownOpensAndEscReturns();
};

void PresetBrowserXvfb::TypedSearchDownOpensAndEscReturns() {
  QTemporaryDir scratch;
  QVERIFY(scratch.isValid());
  const QString work = scratch.filePath(QStringLiteral("work dir"));
  QVERIFY(QDir().mkpath(work));
  const QDir data(QStringLiteral(MURMITRON_DATA_DIR));
  for (const QString& file : data.entryList(QDir::Files)) {
    QVERIFY(QFile::copy(data.filePath(file), QDir(work).filePath(file)));
  }
  QVERIFY(QDir::setCurrent(work));
  // The user's library in a data folder of the test's own, as the program finds it.
  const QString home = scratch.filePath(QStringLiteral("data home"));
  const QString library = QDir(home).filePath(QStringLiteral("Murmitron/presets"));
  for (const auto& [file, changes] :
       {std::pair{QStringLiteral("Game/Laser - Zap Down.mrp"), std::span<const Change>(kLaser)},
        std::pair{QStringLiteral("Kick/Kick - Deep.mrp"), std::span<const Change>(kKick)}}) {
    const QString path = QDir(library).filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    MurmitronCore writer;
    writer.Start();
    for (const Change& change : changes) writer.Store().UserSet(change.Id, change.Value);
    QVERIFY(!writer.SavePreset(QFile::encodeName(path).toStdString()).has_value());
  }
  qputenv("XDG_DATA_HOME", QFile::encodeName(home));
  // Fresh settings: the panel starts hidden, as on a first run.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));

  RunningProgram program(work);
  QVERIFY(!program.Window().isEmpty());
  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("ctrl+b")}));
  QVERIFY(program.Xdo({QStringLiteral("type"), QStringLiteral("laser")}));
  const QMap<QString, QString> before = program.Dump();
  QVERIFY(before.contains(QStringLiteral("PresetTree.geometry")));  // the panel shows
  QCOMPARE(before.value(QStringLiteral("title")), QStringLiteral("Untitled - Murmitron"));
  QVERIFY(before.value(FromView(Info(kLaser[0].Id).Name)).toInt() != kLaser[0].Value);

  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("Down")}));
  const QMap<QString, QString> opened = program.Dump();
  QCOMPARE(opened.value(QStringLiteral("title")),
           QStringLiteral("Laser - Zap Down.mrp - Murmitron"));
  for (const Change& change : kLaser) {
    QCOMPARE(opened.value(FromView(Info(change.Id).Name)), QString::number(change.Value));
  }
  QVERIFY(!opened.contains(QStringLiteral("error")));

  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
  const QMap<QString, QString> after = program.Dump();
  QVERIFY(!before.isEmpty());
  for (auto entry = before.begin(); entry != before.end(); ++entry) {
    QVERIFY2(after.value(entry.key()) == entry.value(), qPrintable(entry.key()));
  }
  QCOMPARE(after.size(), before.size());
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!CanDrive()) {
    std::puts("Xvfb or xdotool is not installed: skipped");
    return MURMITRON_SKIP_CODE;
  }
  PresetBrowserXvfb test;
  return QTest::qExec(&test, argc, argv);
}
#include "preset_browser_xvfb.moc"
