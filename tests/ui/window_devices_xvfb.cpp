// The real program under a real X server (Xvfb) where the outside world gets in its way: a save
// past the file size limit (set as `ulimit -f` sets it), and edits while a loop plays through a
// JACK server (dummy driver). Exits with kSkipped when Xvfb or xdotool is not installed.
#include <jack/jack.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "jack_server.h"
#include "running_program.h"

using namespace murmitron::test;

namespace {

constexpr int kSkipped = MURMITRON_SKIP_CODE;
// Far below the start-up sound in any saving format.
constexpr qint64 kSizeLimit = 4096;
const QString kOldSound = QStringLiteral("Snd0.xi");
const QByteArray kOldBytes("old");
constexpr int kMutations = 3;
// A period as long as many a desktop's, where each new stream costs the most.
constexpr int kMeasuredPeriod = 1024;

QStringList WorkFiles(const QString& work) {
  QStringList files = QDir(work).entryList(QDir::Files | QDir::Hidden);
  files.removeAll(kDumpName);
  return files;
}

// Milliseconds from the key to the dump the program writes once it has handled it; -1 when it
// did not answer. The signal is sent after the key, and the window handles both in turn.
qint64 AnswerAfterKey(RunningProgram& program, const QString& key,
                      QMap<QString, QString>* dump = nullptr) {
  QElapsedTimer clock;
  clock.start();
  if (!program.Xdo({QStringLiteral("key"), key})) return -1;
  const QMap<QString, QString> shown = program.Dump();
  if (shown.isEmpty()) return -1;
  if (dump != nullptr) *dump = shown;
  return clock.elapsed();
}

// Randomize page on the Mixer page (a new length), mutations, and undos back to the start, each
// timed; false when the program did not answer one. `shown` receives the last dump.
bool TimeEdits(RunningProgram& program, QStringList& figures, QMap<QString, QString>& shown) {
  QStringList keys = {QStringLiteral("ctrl+shift+m")};
  for (int mutation = 0; mutation < kMutations; ++mutation) keys << QStringLiteral("ctrl+m");
  for (int undo = 0; undo < kMutations + 1; ++undo) keys << QStringLiteral("ctrl+z");
  for (const QString& key : keys) {
    const qint64 answered = AnswerAfterKey(program, key, &shown);
    if (answered < 0) return false;
    figures << QString::number(answered);
  }
  return true;
}

}  // namespace

class WindowDevicesXvfb : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void ASaveThatMeetsTheSizeLimitIsReportedAndTheSessionGoesOn();
  void WhileTheLoopPlaysEveryEditIsAnsweredAtOnce_data();
  void WhileTheLoopPlaysEveryEditIsAnsweredAtOnce();

 private:
  QTemporaryDir scratch_;
  QString work_;
};

void WindowDevicesXvfb::init() {
  QVERIFY(scratch_.isValid());
  work_ = scratch_.filePath(QStringLiteral("work"));
  QVERIFY(QDir().mkpath(work_));
  for (const QString& folder :
       {QStringLiteral(MURMITRON_DATA_DIR), QStringLiteral(MURMITRON_REFERENCE_DIR)}) {
    const QDir data(folder);
    for (const QString& file : data.entryList(QDir::Files)) {
      const QString copy = QDir(work_).filePath(file);
      QVERIFY(QFile::exists(copy) || QFile::copy(data.filePath(file), copy));
    }
  }
}

// "Save" writes the start-up sound (far past the limit) as Snd1.xi: the program is not killed,
// the error box says what the system said, and neither a cut file nor a temporary one is left.
void WindowDevicesXvfb::ASaveThatMeetsTheSizeLimitIsReportedAndTheSessionGoesOn() {
  QFile old(QDir(work_).filePath(kOldSound));
  QVERIFY(old.open(QIODevice::WriteOnly) && old.write(kOldBytes) == kOldBytes.size());
  old.close();
  const QStringList before = WorkFiles(work_);
  RunningProgram program(work_);
  QVERIFY(!program.Window().isEmpty());
  const QMap<QString, QString> shown = program.Dump();
  const QRect save = Places(shown).value(QStringLiteral("SaveButton")).Rect;
  QVERIFY(save.isValid());
  QVERIFY(program.LimitFileSize(kSizeLimit));

  QVERIFY(program.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), program.Window(),
                       QString::number(save.center().x()), QString::number(save.center().y()),
                       QStringLiteral("click"), QStringLiteral("1")}));
  // The error box: a window titled with the program's name (the main window carries the
  // preset's name before it).
  QVERIFY(QTest::qWaitFor(
      [&] { return program.WindowsTitled(QStringLiteral("Murmitron")).size() == 1; },
      kProgramTimeoutMs));
  QVERIFY(program.Running());
  QCOMPARE(WorkFiles(work_), before);
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), kOldBytes);

  // Closed, the box leaves the window as it was (the dump needs room again).
  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("Return")}));
  QVERIFY(program.LimitFileSize(-1));
  QVERIFY(QTest::qWaitFor(
      [&] { return program.WindowsTitled(QStringLiteral("Murmitron")).isEmpty(); },
      kProgramTimeoutMs));
  QCOMPARE(program.Dump().value(QStringLiteral("SilenceLengthScrollBar")),
           shown.value(QStringLiteral("SilenceLengthScrollBar")));
}

void WindowDevicesXvfb::WhileTheLoopPlaysEveryEditIsAnsweredAtOnce_data() {
  QTest::addColumn<QString>("preset");
  QTest::newRow("typical") << QStringLiteral("typical.mrp");
  QTest::newRow("heavy") << QStringLiteral("heavy.mrp");
}

// The same edits with the loop stopped and then, after F5, playing, each timed from the key to
// the window's answer. The figures are printed for the performance page (measured, never
// asserted); the program must answer every key and go on playing.
void WindowDevicesXvfb::WhileTheLoopPlaysEveryEditIsAnsweredAtOnce() {
  QFETCH(QString, preset);
  murmitron::JackServer server(kMeasuredPeriod);
  if (!server.Ready()) QSKIP("no JACK server could be started here");
  RunningProgram program(work_, {preset});
  QVERIFY(!program.Window().isEmpty());
  const QMap<QString, QString> start = program.Dump();
  QVERIFY(!start.isEmpty());
  const QString length = QStringLiteral("SilenceLengthScrollBar");
  QStringList stopped, playing, idle;
  QMap<QString, QString> shown;
  // A key that does nothing: what the measuring itself takes.
  for (int i = 0; i < kMutations; ++i) {
    idle << QString::number(AnswerAfterKey(program, QStringLiteral("shift")));
  }
  QVERIFY(TimeEdits(program, stopped, shown));
  QCOMPARE(shown.value(length), start.value(length));
  // The first start opens the output stream: answered before the timing begins.
  QVERIFY(AnswerAfterKey(program, QStringLiteral("F5")) >= 0);
  QVERIFY(TimeEdits(program, playing, shown));
  std::printf(
      "%s, ms from the key to the answer (randomize page, mutations, undos):\n"
      "  a key that does nothing: %s\n  loop stopped: %s\n  loop playing: %s\n",
      qPrintable(preset), qPrintable(idle.join(QStringLiteral(" "))),
      qPrintable(stopped.join(QStringLiteral(" "))), qPrintable(playing.join(QStringLiteral(" "))));
  // Every edit taken back: the preset as it opened.
  QCOMPARE(shown.value(length), start.value(length));
  // Still playing: the program's output is there to be connected.
  QVERIFY(
      murmitron::ConnectPorts("^Murmitron[^:]*:", "^system:playback_", JACK_DEFAULT_AUDIO_TYPE));
  QVERIFY(program.Running());
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (!CanDrive()) {
    std::puts("Xvfb or xdotool is not installed: skipped");
    return kSkipped;
  }
  WindowDevicesXvfb test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_devices_xvfb.moc"
