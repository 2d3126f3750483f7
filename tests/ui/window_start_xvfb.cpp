// The real program under a real X server (Xvfb): started in a working folder with a preset named
// on its command line, its window shows that preset. What the window shows is read back through
// --dump-controls and compared with what a headless core shows after opening the same preset.
// Exits with kSkipped when xvfb-run is not installed.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "core/murmitron_core.h"
#include "ui/qt_text.h"

using namespace murmitron;

namespace {

constexpr int kSkipped = MURMITRON_SKIP_CODE;
constexpr int kProgramTimeoutMs = 60000;
const QString kPresetName = QStringLiteral("my preset.mrp");
const QString kDumpName = QStringLiteral("shown controls.txt");

// Changes that reach every kind of control and the oscillator bank, each away from its start.
struct Change {
  ParamId Id;
  int32_t Value;
};
constexpr Change kChanges[] = {
    {ParamId::MainVolumeBar, 200},       {ParamId::Env2AttackBar, 37},
    {ParamId::Oscillator1CheckBox, 1},   {ParamId::SineGeneratorFrequencyBar, 1234},
    {ParamId::Harmonic5Bar, 17},         {ParamId::CutOffModulationBox, 0b1010},
    {ParamId::PatternLengthComboBox, 1}, {ParamId::Sample1CheckBox, 1},
    {ParamId::LFO2RandomRadioButton, 1},
};

// "name=value" lines as a map; the value is everything after the first "=", blanks included.
QMap<QString, QString> ReadDump(const QString& path) {
  QMap<QString, QString> entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0) entries.insert(line.left(equals), line.mid(equals + 1));
  }
  return entries;
}

}  // namespace

class WindowStartXvfb : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void StartedWithAPresetShowsIt();

 private:
  QTemporaryDir scratch_;
  QString work_;
};

void WindowStartXvfb::init() {
  QVERIFY(scratch_.isValid());
  work_ = scratch_.filePath(QStringLiteral("work dir"));
  QVERIFY(QDir().mkpath(work_));
  const QDir data(QStringLiteral(MURMITRON_DATA_DIR));
  for (const QString& file : data.entryList(QDir::Files)) {
    QVERIFY(QFile::copy(data.filePath(file), QDir(work_).filePath(file)));
  }
  // The headless cores below read the default samples from here, as the program will.
  QVERIFY(QDir::setCurrent(work_));
}

void WindowStartXvfb::StartedWithAPresetShowsIt() {
  {
    MurmitronCore writer;
    writer.Start();
    for (const Change& change : kChanges) writer.Store().UserSet(change.Id, change.Value);
    QVERIFY(!writer.SavePreset(kPresetName.toStdString()).has_value());
  }
  MurmitronCore expected;
  expected.Start();
  QVERIFY(!expected.OpenPreset(kPresetName.toStdString()).has_value());
  for (const Change& change : kChanges) {
    QVERIFY2(expected.Store().Get(change.Id) == change.Value, Info(change.Id).Name.data());
  }

  QProcess program;
  program.setWorkingDirectory(work_);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the X server's, not offscreen
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral(MURMITRON_PROGRAM),
                 QStringLiteral("--dump-controls"), kDumpName, kPresetName});
  QVERIFY(program.waitForFinished(kProgramTimeoutMs));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);

  const QMap<QString, QString> shown = ReadDump(QDir(work_).filePath(kDumpName));
  QCOMPARE(shown.value(QStringLiteral("platform")), QStringLiteral("xcb"));
  QVERIFY2(!shown.contains(QStringLiteral("error")),
           qPrintable(shown.value(QStringLiteral("error"))));
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    const QString name = FromView(Info(id).Name);
    QVERIFY2(shown.contains(name), qPrintable(name));
    QCOMPARE(shown.value(name), QString::number(expected.Store().Get(id)));
  }
  for (size_t i = 0; i < kLabelCount; ++i) {
    const QString name = FromView(kLabelInfo[i].Name);
    QVERIFY2(shown.contains(name), qPrintable(name));
    QCOMPARE(shown.value(name), QString::fromStdString(expected.Label(static_cast<LabelId>(i))));
  }
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()) {
    std::puts("xvfb-run is not installed: skipped");
    return kSkipped;
  }
  WindowStartXvfb test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_start_xvfb.moc"
