// The real program under a real X server (Xvfb): started in a working folder with a preset named
// on its command line, its window shows that preset. What the window shows is read back through
// --dump-controls and compared with what a headless core shows after opening the same preset.
// Exits with kSkipped when xvfb-run is not installed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>
#include <utility>

#include "core/murmitron_core.h"
#include "engine/note_table.h"
#include "running_program.h"
#include "ui/qt_text.h"

using namespace murmitron;
using namespace murmitron::test;

namespace {

constexpr int kSkipped = MURMITRON_SKIP_CODE;
const QString kPresetName = QStringLiteral("my preset.mrp");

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

bool IsHarmonic(ParamId id) {
  return Index(id) >= Index(ParamId::Harmonic1Bar) && Index(id) <= Index(ParamId::Harmonic16Bar);
}

}  // namespace

class WindowStartXvfb : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void StartedWithAPresetShowsIt();
  void EveryPageHoldsItsControlsAtTwoSizes();
  void KeyPressesUndoABarChange();
  void TheComputerKeyboardPlaysNotes();
  void UnsavedChangesAreAskedAboutOnClosing();

 private:
  // Runs the program under a fresh X server with the arguments and returns its dump.
  QMap<QString, QString> Dump(const QStringList& arguments);

  QTemporaryDir scratch_;
  QString work_;
};

void WindowStartXvfb::init() {
  QVERIFY(scratch_.isValid());
  work_ = scratch_.filePath(QStringLiteral("work dir"));
  QVERIFY(QDir().mkpath(work_));
  const QDir data(QStringLiteral(MURMITRON_DATA_DIR));
  for (const QString& file : data.entryList(QDir::Files)) {
    const QString copy = QDir(work_).filePath(file);
    QVERIFY(QFile::exists(copy) || QFile::copy(data.filePath(file), copy));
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

  const QMap<QString, QString> shown = Dump({kPresetName});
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

QMap<QString, QString> WindowStartXvfb::Dump(const QStringList& arguments) {
  QProcess program;
  program.setWorkingDirectory(work_);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the X server's, not offscreen
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(
      QStringLiteral("xvfb-run"),
      QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                  QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral(MURMITRON_PROGRAM),
                  QStringLiteral("--dump-controls"), kDumpName} +
          arguments);
  if (!program.waitForFinished(kProgramTimeoutMs) || program.exitStatus() != QProcess::NormalExit ||
      program.exitCode() != 0) {
    qWarning("the program failed: %s", qPrintable(arguments.join(QLatin1Char(' '))));
    return {};
  }
  return ReadDump(QDir(work_).filePath(kDumpName));
}

// At the start size and larger: every named widget inside the window, no two widgets of a page
// (or of the parts around the pages) overlapping unless one holds the other, every horizontal bar
// at least 100 pixels long and every harmonic bar at least 64 tall; at the larger size every
// bar is longer and every harmonic bar taller than at the start size.
void WindowStartXvfb::EveryPageHoldsItsControlsAtTwoSizes() {
  const QSize start(650, 457);
  const QSize large(1000, 700);
  const QMap<QString, Placed> small = Places(Dump({}));
  const QMap<QString, Placed> big =
      Places(Dump({QStringLiteral("--dump-size"), QStringLiteral("1000x700")}));
  QVERIFY(!small.isEmpty() && !big.isEmpty());
  QStringList problems;
  for (const auto& [size, places] : {std::pair{start, &small}, std::pair{large, &big}}) {
    const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
    const QRect window(QPoint(0, 0), size);
    for (auto a = places->begin(); a != places->end(); ++a) {
      if (!window.contains(a->Rect)) problems << a.key() + " outside the window" + at;
      for (auto b = std::next(a); b != places->end(); ++b) {
        const bool together = a->Page == b->Page || a->Page < 0 || b->Page < 0;
        const bool nested = a->Rect.contains(b->Rect) || b->Rect.contains(a->Rect);
        if (together && !nested && a->Rect.intersects(b->Rect)) {
          problems << a.key() + " overlaps " + b.key() + at;
        }
      }
    }
    for (int32_t i = 0; i < kParamCount; ++i) {
      const auto id = static_cast<ParamId>(i);
      if (Info(id).Kind != ParamKind::kScrollBar || id == ParamId::ViewTrackBar) continue;
      const QString name = FromView(Info(id).Name);
      if (!places->contains(name)) {
        problems << name + " not laid out" + at;
        continue;
      }
      const QRect bar = places->value(name).Rect;
      if (IsHarmonic(id) ? bar.height() < 64 : bar.width() < 100) {
        problems << QStringLiteral("%1 is %2x%3").arg(name).arg(bar.width()).arg(bar.height()) + at;
      }
      if (size == large) {
        const QRect before = small.value(name).Rect;
        if (IsHarmonic(id) ? bar.height() <= before.height() : bar.width() <= before.width()) {
          problems << name + " does not grow with the window";
        }
      }
    }
  }
  for (const QString& problem : problems) qWarning("%s", qPrintable(problem));
  QVERIFY2(problems.isEmpty(), "the layout has faults: see the warnings");
}

// The running program driven with real clicks and key presses: a bar moved with the mouse and the
// arrow keys, then Ctrl+Z. The controls then read as they did before the bar moved.
void WindowStartXvfb::KeyPressesUndoABarChange() {
  if (!CanDrive()) QSKIP("Xvfb or xdotool is not installed");
  RunningProgram program(work_);
  const QString& window = program.Window();
  QVERIFY(!window.isEmpty());

  const QMap<QString, QString> before = program.Dump();
  const QString bar = QStringLiteral("SineGeneratorVolumeBar");
  const QRect place = Places(before).value(bar).Rect;
  QVERIFY(place.isValid());
  // Into the trough right of the thumb (a page up), then three steps with the arrow key.
  const QPoint right(place.left() + place.width() * 9 / 10, place.center().y());
  QVERIFY(program.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                       QString::number(right.x()), QString::number(right.y()),
                       QStringLiteral("click"), QStringLiteral("1")}));
  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("Right"), QStringLiteral("Right"),
                       QStringLiteral("Right")}));
  const QMap<QString, QString> changed = program.Dump();
  QVERIFY(changed.value(bar).toInt() > before.value(bar).toInt() + 3);

  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
  const QMap<QString, QString> after = program.Dump();
  QVERIFY(!before.isEmpty());
  for (auto entry = before.begin(); entry != before.end(); ++entry) {
    QVERIFY2(after.value(entry.key()) == entry.value(), qPrintable(entry.key()));
  }
  QCOMPARE(after.size(), before.size());
}

// Keys typed on the real keyboard: the Play menu's "Keyboard plays notes" ticked through the
// menu, an octave up, then I retunes every oscillator to MIDI key 96; Ctrl+Z takes the note back.
void WindowStartXvfb::TheComputerKeyboardPlaysNotes() {
  if (!CanDrive()) QSKIP("Xvfb or xdotool is not installed");
  RunningProgram program(work_);
  QVERIFY(!program.Window().isEmpty());
  const QString frequency = QStringLiteral("SineGeneratorFrequencyBar");
  const QMap<QString, QString> before = program.Dump();
  QCOMPARE(before.value(frequency), QStringLiteral("440"));

  // The Play menu opens on its first item; up from there is its last one that takes a click.
  for (const char* key : {"alt+p", "Up", "Return", "Prior", "i"}) {
    QVERIFY2(program.Xdo({QStringLiteral("key"), QString::fromLatin1(key)}), key);
  }
  const QString note = QString::number(NoteFrequency(96 + 1));
  QMap<QString, QString> played;
  QVERIFY(QTest::qWaitFor([&] {
    played = program.Dump();
    return played.value(frequency) == note;
  }));
  QVERIFY(!played.contains(QStringLiteral("error")));

  QVERIFY(program.Xdo({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
  QVERIFY(
      QTest::qWaitFor([&] { return program.Dump().value(frequency) == QStringLiteral("440"); }));
}

// A bar changed, the preset saved through its dialog, changed again, then File > Exit: the
// question appears; Cancel keeps the window and the change, Save writes the preset and ends. The
// title names the preset and marks unsaved changes all along.
void WindowStartXvfb::UnsavedChangesAreAskedAboutOnClosing() {
  if (!CanDrive()) QSKIP("Xvfb or xdotool is not installed");
  RunningProgram program(work_);
  const QString& window = program.Window();
  QVERIFY(!window.isEmpty());
  const QString title = QStringLiteral("title");
  const QString bar = QStringLiteral("SineGeneratorVolumeBar");
  const QMap<QString, QString> start = program.Dump();
  QCOMPARE(start.value(title), QStringLiteral("Untitled - Murmitron"));
  const QRect place = Places(start).value(bar).Rect;
  QVERIFY(place.isValid());
  const auto pageUp = [&] {
    const QPoint right(place.left() + place.width() * 9 / 10, place.center().y());
    return program
        .Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
              QString::number(right.x()), QString::number(right.y()), QStringLiteral("click"),
              QStringLiteral("1")})
        .has_value();
  };
  const auto key = [&](const char* keys) {
    return program.Xdo({QStringLiteral("key"), QString::fromLatin1(keys)}).has_value();
  };
  // File > Exit: the menu opens on its first item, its last one is Exit.
  const auto exit = [&] { return key("alt+f") && key("Up") && key("Return"); };

  QVERIFY(pageUp());
  QTRY_COMPARE(program.Dump().value(title), QStringLiteral("Untitled* - Murmitron"));
  QVERIFY(key("F2"));
  QVERIFY(program.FocusWindowNamed(QStringLiteral("^Save preset$")));
  QVERIFY(program.Xdo({QStringLiteral("type"), QStringLiteral("kept")}));
  QVERIFY(key("Return"));
  const QString kept = QDir(work_).filePath(QStringLiteral("kept.mrp"));
  QVERIFY(QTest::qWaitFor([&] { return QFileInfo(kept).size() == kPresetRecordSize; }));
  QVERIFY(program.Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  QTRY_COMPARE(program.Dump().value(title), QStringLiteral("kept.mrp - Murmitron"));

  QVERIFY(pageUp());
  QMap<QString, QString> changed;
  QTRY_COMPARE((changed = program.Dump()).value(title), QStringLiteral("kept.mrp* - Murmitron"));
  QVERIFY(exit());
  QVERIFY(program.FocusWindowNamed(QStringLiteral("^Murmitron$")));
  QVERIFY(key("Escape"));
  QVERIFY(program.Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  const QMap<QString, QString> kept_open = program.Dump();
  QCOMPARE(kept_open.value(bar), changed.value(bar));
  QCOMPARE(kept_open.value(title), QStringLiteral("kept.mrp* - Murmitron"));

  QVERIFY(exit());
  QVERIFY(program.FocusWindowNamed(QStringLiteral("^Murmitron$")));
  QVERIFY(key("Return"));  // Save, the button the question starts on
  QVERIFY(program.EndsWell());
  MurmitronCore saved;
  saved.Start();
  QVERIFY(!saved.OpenPreset(kept.toStdString()).has_value());
  QCOMPARE(QString::number(saved.Store().Get(ParamId::SineGeneratorVolumeBar)), changed.value(bar));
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
