// Notes played from the computer keyboard, the recent presets and presets dropped on the window,
// through the window's own paths. Runs offscreen, with the settings in a folder of its own.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

#include "core_probe.h"
#include "engine/note_table.h"
#include "recording_window.h"
#include "ui/computer_keyboard.h"
#include "ui/main_window.h"
#include "ui/recent_presets.h"

using namespace murmitron;

namespace {

using TestWindow = RecordingWindow;

// Widgets carry their parameter's name as their object name, so this gives the string that
// findChild looks for. The name is read with its explicit length, so the view needs no terminator.
QString Name(ParamId id) {
  const std::string_view name = Info(id).Name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The MIDI note-on status byte for the first channel. The second window of the retune test
// receives it.
constexpr uint8_t kNoteOn = 0x90;
// The frequency the sine generator holds before any note is played. The oscillators keep it when
// MIDI response is off.
constexpr int kStartFrequency = 440;

}  // namespace

// Every window comes from MakeWindow, so all tests share a per-test scratch working folder and the
// settings redirected once in initTestCase.
class KeyboardAndPresetsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void KeysPlayTwoOctavesFromTheBaseOctave_data();
  void KeysPlayTwoOctavesFromTheBaseOctave();
  void KeyPressRetunesAsTheSameMidiNoteOn_data();
  void KeyPressRetunesAsTheSameMidiNoteOn();
  void KeysGoToTheKeyboardUnlessAControlTypesWithThem();
  void AHeldKeyPlaysOnce();
  void NotesPlayedInARowAreOneUndoStep();

  void RecentListKeepsTheLastEightOnceEach();
  void RecentPresetsFollowTheDialogsAcrossWindows();
  void AMissingRecentPresetShowsItsErrorAndGoes();

  void APresetDroppedOnTheWindowOpens();

 private:
  std::unique_ptr<TestWindow> MakeWindow();
  // Menu items are found by object name. The result is null when no item has that name.
  static QAction* Item(MainWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }
  static QStringList RecentItems(MainWindow& window);
  // A key pressed and released as the user does: the window hands it to the control with the
  // focus.
  static void Type(MainWindow& window, QWidget* focus, Qt::Key key,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The focus is set first. The key then goes to the window handle, not to the widget, so the
    // window's own key routing decides which control gets it.
    focus->setFocus();
    QTest::keyClick(window.windowHandle(), key, modifiers);
  }
  // A key's press alone, or one of its repeats while held.
  static void Press(MainWindow& window, Qt::Key key, bool autoRepeat) {
    // No release is sent, so a repeat can be told apart from a fresh press. The empty text leaves
    // only the key code to go by.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(window.windowHandle(), &press);
  }
  // Every render left waiting has run.
  static void Settle(MainWindow& window) {
    // Queued events run first, so any renders they schedule exist. CatchUp then has the core
    // finish them before values are read.
    QCoreApplication::processEvents();
    window.Core().CatchUp();
  }
  // Saves the current settings with Env1AttackBar at attack under name in the scratch folder.
  QString SavePreset(MainWindow& window, const QString& name, int32_t attack);

  // settings_ lasts the whole run. folder_ and previous_ belong to one test: the scratch working
  // folder, and the folder to return to.
  std::unique_ptr<QTemporaryDir> settings_;
  std::unique_ptr<QTemporaryDir> folder_;
  QString previous_;
};

void KeyboardAndPresetsTest::initTestCase() {
  // Never the user's own settings.
  settings_ = std::make_unique<QTemporaryDir>();
  QVERIFY(settings_->isValid());
  // Both native and INI user settings are redirected, so whichever format the program uses lands
  // in the temporary folder.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_->path());
}

void KeyboardAndPresetsTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  previous_ = QDir::currentPath();
  // Relative preset names now resolve against the scratch folder.
  QDir::setCurrent(folder_->path());
  // Each test starts with no recent presets stored.
  RecentPresets().Clear();
}

void KeyboardAndPresetsTest::cleanup() {
  // The old working folder is restored before the scratch folder is deleted, so the process never
  // stands in a removed folder.
  QDir::setCurrent(previous_);
  folder_.reset();
}

std::unique_ptr<TestWindow> KeyboardAndPresetsTest::MakeWindow() {
  // CoreDevices{} leaves every device pointer null.
  auto window = std::make_unique<TestWindow>(CoreDevices{});
  window->Start();
  window->show();
  // A window that is not exposed only gives a warning. A test that needs key events then fails on
  // its own checks.
  if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
  // The manual and the default samples are not in the scratch folder: only their boxes.
  window->Boxes.clear();
  return window;
}

QStringList KeyboardAndPresetsTest::RecentItems(MainWindow& window) {
  auto* menu = window.findChild<QMenu*>(QStringLiteral("RecentPresetsMenu"));
  // A missing menu yields a list that no expected value matches, so the comparison fails with a
  // readable value.
  if (menu == nullptr) return {QStringLiteral("no menu")};
  QStringList paths;
  for (const QAction* action : menu->actions()) {
    // Only the preset entries carry data. The last action, which clears the list, is skipped along
    // with any other action without data.
    if (action->data().isValid()) paths << action->data().toString();
  }
  return paths;
}

QString KeyboardAndPresetsTest::SavePreset(MainWindow& window, const QString& name,
                                           int32_t attack) {
  // The attack value marks the file, so a later load can be recognised by it.
  window.Core().Store().Set(ParamId::Env1AttackBar, attack);
  const QString path = folder_->filePath(name);
  // encodeName gives the file-system form of the path. A failure only warns and still returns the
  // path, so the later checks fail instead.
  const FileResult error = window.Core().SavePreset(QFile::encodeName(path).toStdString());
  if (error) qWarning("save failed: %s", error->Text.c_str());
  return path;
}

// ---- The computer keyboard ----

void KeyboardAndPresetsTest::KeysPlayTwoOctavesFromTheBaseOctave_data() {
  QTest::addColumn<int>("octaveSteps");  // Page Up (+) or Page Down (-) presses
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("octave");
  QTest::addColumn<int>("midiKey");  // -1: no note
  QTest::newRow("Z starts at middle C") << 0 << int(Qt::Key_Z) << 4 << 60;
  QTest::newRow("S is its sharp") << 0 << int(Qt::Key_S) << 4 << 61;
  QTest::newRow("M ends the lower row") << 0 << int(Qt::Key_M) << 4 << 71;
  QTest::newRow("Q goes on an octave up") << 0 << int(Qt::Key_Q) << 4 << 72;
  QTest::newRow("2 is Q's sharp") << 0 << int(Qt::Key_2) << 4 << 73;
  QTest::newRow("7 is a black key") << 0 << int(Qt::Key_7) << 4 << 82;
  QTest::newRow("I tops two octaves") << 0 << int(Qt::Key_I) << 4 << 84;
  QTest::newRow("A plays nothing") << 0 << int(Qt::Key_A) << 4 << -1;
  QTest::newRow("4 plays nothing") << 0 << int(Qt::Key_4) << 4 << -1;
  QTest::newRow("an octave down") << -1 << int(Qt::Key_Z) << 3 << 48;
  QTest::newRow("highest octave") << 10 << int(Qt::Key_I) << 7 << 120;
  QTest::newRow("lowest octave") << -10 << int(Qt::Key_Z) << -1 << 0;
}

void KeyboardAndPresetsTest::KeysPlayTwoOctavesFromTheBaseOctave() {
  QFETCH(int, octaveSteps);
  QFETCH(int, key);
  QFETCH(int, octave);
  QFETCH(int, midiKey);
  KeyboardNotes notes;
  // Only one of these two loops runs, chosen by the sign of octaveSteps.
  for (int i = 0; i < octaveSteps; ++i) notes.OctaveUp();
  for (int i = 0; i > octaveSteps; --i) notes.OctaveDown();
  QCOMPARE(notes.Octave(), octave);
  const std::optional<uint8_t> note = notes.NoteOf(key);
  QCOMPARE(note ? int(*note) : -1, midiKey);
  // At the ends of the range the octave stays, and every key of both rows stays a MIDI key.
  if (octaveSteps >= 10) QVERIFY(!notes.OctaveUp());
  if (octaveSteps <= -10) QVERIFY(!notes.OctaveDown());
  // Every key code from 0 to Z is tried, so no key at this octave may give a note above 127.
  for (int k = Qt::Key_0; k <= Qt::Key_Z; ++k) {
    if (const std::optional<uint8_t> n = notes.NoteOf(k)) QVERIFY(*n <= 127);
  }
}

void KeyboardAndPresetsTest::KeyPressRetunesAsTheSameMidiNoteOn_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("pageUps");
  QTest::addColumn<bool>("midiResponse");
  QTest::addColumn<int>("midiKey");
  QTest::newRow("Z at octave 4") << int(Qt::Key_Z) << 0 << true << 60;
  QTest::newRow("I at octave 6") << int(Qt::Key_I) << 2 << true << 108;
  // With MIDI response off, neither window retunes, so every oscillator stays at kStartFrequency.
  QTest::newRow("response to MIDI off") << int(Qt::Key_Z) << 0 << false << 60;
}

// One window hears the key, the other the MIDI note-on of the same key: the same sound.
void KeyboardAndPresetsTest::KeyPressRetunesAsTheSameMidiNoteOn() {
  QFETCH(int, key);
  QFETCH(int, pageUps);
  QFETCH(bool, midiResponse);
  QFETCH(int, midiKey);
  std::unique_ptr<TestWindow> keys = MakeWindow();
  std::unique_ptr<TestWindow> midi = MakeWindow();
  for (TestWindow* window : {keys.get(), midi.get()}) {
    // Set the same way in both windows, so they differ only in how the note arrives.
    window->Core().Store().Set(ParamId::SineGeneratorMidiThruCheckBox, midiResponse ? 1 : 0);
  }
  QAction* plays = Item(*keys, "KeyboardPlaysNotesItem");
  // Playing from the keyboard starts switched off and is a checkable item. Triggering it turns it
  // on.
  QVERIFY(plays != nullptr && plays->isCheckable() && !plays->isChecked());
  plays->trigger();

  // A button has the focus: the keys play all the same.
  auto* button = keys->findChild<QPushButton*>(QStringLiteral("PlayButton"));
  QVERIFY(button != nullptr);
  for (int i = 0; i < pageUps; ++i) Type(*keys, button, Qt::Key_PageUp);
  // The item shows one octave above KeyboardNotes' count: octave 4 reads C-5, so two Page Ups read
  // C-7.
  QCOMPARE(Item(*keys, "KeyboardOctaveItem")->text(),
           QStringLiteral("Keyboard octave: C-%1 (Page Up/Down)").arg(5 + pageUps));
  Type(*keys, button, static_cast<Qt::Key>(key));
  Settle(*keys);

  // The note-on is queued in the core. ProcessMidiKeys is run later through GuardedLater, and
  // Settle then drives it.
  midi->Core().ReceiveMidiMessage(kNoteOn, static_cast<uint8_t>(midiKey), 64);
  midi->GuardedLater([&midi] { midi->Core().ProcessMidiKeys(); });
  Settle(*midi);

  const MurmitronCore& a = keys->Core();
  const MurmitronCore& b = midi->Core();
  // Every frequency check in this file calls NoteFrequency with the MIDI key plus one.
  const int frequency = midiResponse ? NoteFrequency(midiKey + 1) : kStartFrequency;
  // Every oscillator of both banks, every control value, every label and every sample must be
  // equal.
  for (size_t i = 0; i < CoreProbe::Bank(a).Oscillators.size(); ++i) {
    QCOMPARE(CoreProbe::Bank(a).Oscillators[i].Frequency, frequency);
    QCOMPARE(CoreProbe::Bank(b).Oscillators[i].Frequency, frequency);
  }
  for (int32_t id = 0; id < kParamCount; ++id) {
    QCOMPARE(a.ControlValue(static_cast<ParamId>(id)), b.ControlValue(static_cast<ParamId>(id)));
  }
  for (int32_t id = 0; id < kLabelCount; ++id) {
    QCOMPARE(a.Label(static_cast<LabelId>(id)), b.Label(static_cast<LabelId>(id)));
  }
  QCOMPARE(a.Sound().Count, b.Sound().Count);
  QVERIFY(std::equal(a.Sound().Samples, a.Sound().Samples + a.Sound().Count, b.Sound().Samples));
  // No message box was raised while playing.
  QVERIFY(keys->Boxes.empty());
}

void KeyboardAndPresetsTest::KeysGoToTheKeyboardUnlessAControlTypesWithThem() {
  std::unique_ptr<TestWindow> window = MakeWindow();
  const ParameterStore& store = window->Core().Store();
  auto* bar = window->findChild<QScrollBar*>(Name(ParamId::Env1AttackBar));
  auto* combo = window->findChild<QComboBox*>();
  auto* list = window->findChild<QListWidget*>();
  QAction* octave = Item(*window, "KeyboardOctaveItem");
  QVERIFY(bar != nullptr && combo != nullptr && list != nullptr && octave != nullptr);

  // Off: Page Up moves a bar, letters play nothing.
  const int attack = bar->value();
  // With playing off, Page Up scrolls the focused bar, and X leaves the frequency at its start.
  Type(*window, bar, Qt::Key_PageUp);
  QVERIFY(bar->value() != attack);
  Type(*window, bar, Qt::Key_X);
  Settle(*window);
  QCOMPARE(store.Get(ParamId::SineGeneratorFrequencyBar), kStartFrequency);

  Item(*window, "KeyboardPlaysNotesItem")->trigger();
  const int moved = bar->value();
  // With playing on, Page Up raises the octave from C-5 to C-6 instead of moving the bar, even
  // though the bar has the focus.
  Type(*window, bar, Qt::Key_PageUp);
  QCOMPARE(bar->value(), moved);
  QVERIFY(octave->text().contains(QLatin1String(": C-6 ")));

  // A drop-down list, a list and the menu bar reached with Alt keep their keys, Page Up
  // included.
  for (QWidget* typing : std::initializer_list<QWidget*>{combo, list, window->menuBar()}) {
    Type(*window, typing, Qt::Key_X);
    Type(*window, typing, Qt::Key_PageUp);
    Settle(*window);
    QCOMPARE(store.Get(ParamId::SineGeneratorFrequencyBar), kStartFrequency);
    QVERIFY(octave->text().contains(QLatin1String(": C-6 ")));
  }
  // A command key is no note.
  Type(*window, bar, Qt::Key_X, Qt::ControlModifier);
  Settle(*window);
  QCOMPARE(store.Get(ParamId::SineGeneratorFrequencyBar), kStartFrequency);

  // The bar plays: X is D of octave 5.
  Type(*window, bar, Qt::Key_X);
  Settle(*window);
  // At octave 5 Z is 72 and X is 74. The bar keeps its value, so X went to the keyboard alone.
  QCOMPARE(store.Get(ParamId::SineGeneratorFrequencyBar), NoteFrequency(74 + 1));
  QCOMPARE(bar->value(), moved);

  // Switched off again, the keys are the controls' once more.
  Item(*window, "KeyboardPlaysNotesItem")->trigger();
  // Once playing is switched off, Page Up moves the bar again.
  Type(*window, bar, Qt::Key_PageUp);
  QVERIFY(bar->value() != moved);
}

void KeyboardAndPresetsTest::AHeldKeyPlaysOnce() {
  std::unique_ptr<TestWindow> window = MakeWindow();
  MurmitronCore& core = window->Core();
  Item(*window, "KeyboardPlaysNotesItem")->trigger();
  // A first press, with autoRepeat false, plays Z at middle C.
  Press(*window, Qt::Key_Z, false);
  Settle(*window);
  QCOMPARE(core.Store().Get(ParamId::SineGeneratorFrequencyBar), NoteFrequency(60 + 1));

  // Meanwhile the user sets a frequency of his own; the key's repeats leave it.
  constexpr int kOwnFrequency = 1000;
  // UserSet stands for the user's own change, made between the press and its repeats.
  core.Store().UserSet(ParamId::SineGeneratorFrequencyBar, kOwnFrequency);
  Settle(*window);
  // Repeats of Z do not replay the note, and a repeated Page Up leaves the octave at C-5.
  for (int i = 0; i < 3; ++i) Press(*window, Qt::Key_Z, true);
  Press(*window, Qt::Key_PageUp, true);
  Settle(*window);
  QCOMPARE(core.Store().Get(ParamId::SineGeneratorFrequencyBar), kOwnFrequency);
  QVERIFY(Item(*window, "KeyboardOctaveItem")->text().contains(QLatin1String(": C-5 ")));
}

void KeyboardAndPresetsTest::NotesPlayedInARowAreOneUndoStep() {
  std::unique_ptr<TestWindow> window = MakeWindow();
  MurmitronCore& core = window->Core();
  QUndoStack& history = window->History().Stack();
  const int steps = history.count();
  Item(*window, "KeyboardPlaysNotesItem")->trigger();
  auto* button = window->findChild<QPushButton*>(QStringLiteral("PlayButton"));
  // Z, E and M are played, with M last at 71. All three together must make one undo step named
  // "Play notes".
  for (Qt::Key key : {Qt::Key_Z, Qt::Key_E, Qt::Key_M}) {
    Type(*window, button, key);
    Settle(*window);
  }
  QCOMPARE(core.Store().Get(ParamId::SineGeneratorFrequencyBar), NoteFrequency(71 + 1));
  QCOMPARE(history.count(), steps + 1);
  QCOMPARE(history.undoText(), QStringLiteral("Play notes"));
  history.undo();
  Settle(*window);
  // Undo returns both the store and the checked oscillator to kStartFrequency.
  QCOMPARE(core.Store().Get(ParamId::SineGeneratorFrequencyBar), kStartFrequency);
  QCOMPARE(CoreProbe::Bank(core).Oscillators[9].Frequency, kStartFrequency);
}

// ---- Recent presets ----

void KeyboardAndPresetsTest::RecentListKeepsTheLastEightOnceEach() {
  // Paths are stored absolute, resolved against the current scratch folder.
  RecentPresets recent;
  QStringList expected;
  for (int i = 0; i < 10; ++i) {
    const QString name = QStringLiteral("p%1.mrp").arg(i);
    recent.Add(name);
    expected.prepend(QDir::current().absoluteFilePath(name));
  }
  // p9 is newest and first. Only the newest kCapacity entries are kept.
  expected = expected.mid(0, RecentPresets::kCapacity);
  QCOMPARE(recent.Paths(), expected);

  // Used again, by another spelling of the same path: to the top, once.
  recent.Add(QStringLiteral("sub/../p5.mrp"));
  expected.removeAll(QDir::current().absoluteFilePath(QStringLiteral("p5.mrp")));
  expected.prepend(QDir::current().absoluteFilePath(QStringLiteral("p5.mrp")));
  // A fresh RecentPresets reads the same order, so Add has already stored the list in the
  // settings.
  QCOMPARE(recent.Paths(), expected);
  QCOMPARE(RecentPresets().Paths(), expected);

  // takeAt(3) both removes the fourth path from expected and passes it to Remove, so both lists
  // drop the same entry.
  recent.Remove(expected.takeAt(3));
  QCOMPARE(RecentPresets().Paths(), expected);

  // Settings edited by hand: repeats, relative names and too many are put in order.
  QSettings(QStringLiteral("Murmitron"), QStringLiteral("Murmitron"))
      .setValue(QStringLiteral("RecentPresets"), QStringList{"/a.mrp", "b.mrp", "/a.mrp", "", "/c",
                                                             "/d", "/e", "/f", "/g", "/h", "/i"});
  // The duplicate /a.mrp and the empty entry go, and b.mrp becomes absolute. Of the nine paths
  // left, only the first eight stay, so /i is dropped.
  QCOMPARE(RecentPresets().Paths(),
           (QStringList{"/a.mrp", QDir::current().absoluteFilePath(QStringLiteral("b.mrp")), "/c",
                        "/d", "/e", "/f", "/g", "/h"}));
}

void KeyboardAndPresetsTest::RecentPresetsFollowTheDialogsAcrossWindows() {
  std::unique_ptr<TestWindow> first = MakeWindow();
  QCOMPARE(RecentItems(*first), QStringList());
  // soft is saved straight through the core, so it is not yet listed.
  const QString soft = SavePreset(*first, QStringLiteral("soft.mrp"), 11);

  // "Save preset..." names a file without its extension; the file saved is listed.
  first->DialogAnswer = folder_->filePath(QStringLiteral("hard"));
  first->Core().Store().Set(ParamId::Env1AttackBar, 22);
  first->Files().SavePreset();
  // The .mrp extension is added to the name the dialog gave.
  const QString hard = folder_->filePath(QStringLiteral("hard.mrp"));
  QVERIFY(QFile::exists(hard));
  QCOMPARE(RecentItems(*first), QStringList{hard});

  first->DialogAnswer = soft;
  first->Files().OpenPreset();
  QCOMPARE(first->Core().Store().Get(ParamId::Env1AttackBar), 11);
  // Opening soft loads its attack of 11 and moves it above hard.
  QCOMPARE(RecentItems(*first), (QStringList{soft, hard}));
  // The first window is destroyed before the second one is made, so the list must come back from
  // the settings.
  first.reset();

  // The next run lists them, and opening one works as "Open preset..." does.
  std::unique_ptr<TestWindow> second = MakeWindow();
  QCOMPARE(RecentItems(*second), (QStringList{soft, hard}));
  auto* menu = second->findChild<QMenu*>(QStringLiteral("RecentPresetsMenu"));
  QVERIFY(menu->menuAction()->isEnabled());
  // The second action is hard, shown as &2 followed by its full path.
  QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&2 ") + hard);
  menu->actions().at(1)->trigger();
  QCOMPARE(second->Core().Store().Get(ParamId::Env1AttackBar), 22);
  // Opening from the menu moves hard to the top.
  QCOMPARE(RecentItems(*second), (QStringList{hard, soft}));
  QVERIFY(second->Boxes.empty());

  menu->actions().last()->trigger();  // "Clear list"
  QCOMPARE(RecentItems(*second), QStringList());
  // Clearing disables the menu and empties the stored list as well.
  QVERIFY(!menu->menuAction()->isEnabled());
  QCOMPARE(RecentPresets().Paths(), QStringList());
}

void KeyboardAndPresetsTest::AMissingRecentPresetShowsItsErrorAndGoes() {
  std::unique_ptr<TestWindow> window = MakeWindow();
  const QString kept = SavePreset(*window, QStringLiteral("kept.mrp"), 5);
  const QString gone = SavePreset(*window, QStringLiteral("gone.mrp"), 6);
  window->OpenPreset(QFile::encodeName(kept).toStdString());
  window->OpenPreset(QFile::encodeName(gone).toStdString());
  // Each open puts its path first, so gone, opened last, comes above kept.
  QCOMPARE(RecentItems(*window), (QStringList{gone, kept}));
  QVERIFY(QFile::remove(gone));
  // The attack is set to 9 so it can be seen that the failed load leaves the store untouched.
  window->Core().Store().Set(ParamId::Env1AttackBar, 9);

  // Action 0 is gone's entry. The failed open raises one box naming the path and removes the entry
  // from both the menu and the settings.
  window->findChild<QMenu*>(QStringLiteral("RecentPresetsMenu"))->actions().at(0)->trigger();
  QCOMPARE(window->Boxes.size(), size_t{1});
  QCOMPARE(window->Boxes[0].Text, QStringLiteral("File not found.\n") + gone);
  QCOMPARE(window->Boxes[0].Caption, QStringLiteral("Murmitron"));
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), 9);
  QCOMPARE(RecentItems(*window), QStringList{kept});
  QCOMPARE(RecentPresets().Paths(), QStringList{kept});
}

// ---- Dropped presets ----

namespace {

// Drags a local file over target at a point and drops it; true when the drop was taken.
bool Drop(QWidget* target, const QString& path, const QPoint& at) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  // The drop is sent only after the enter event was accepted, as happens in a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

void KeyboardAndPresetsTest::APresetDroppedOnTheWindowOpens() {
  std::unique_ptr<TestWindow> window = MakeWindow();
  const ParameterStore& store = window->Core().Store();
  const QString first = SavePreset(*window, QStringLiteral("first.mrp"), 31);
  // The upper-case extension is still taken as a preset.
  const QString second = SavePreset(*window, QStringLiteral("Second.MRP"), 32);
  // NewPreset brings the attack to 0, so each load shows up as 31 or 32.
  window->Core().NewPreset();
  QCOMPARE(store.Get(ParamId::Env1AttackBar), 0);

  QVERIFY(Drop(window.get(), first, QPoint(10, 10)));
  // QTRY_COMPARE keeps processing events until the value appears or it times out.
  QTRY_COMPARE(store.Get(ParamId::Env1AttackBar), 31);
  QCOMPARE(RecentItems(*window), QStringList{first});
  // One step, as "Open preset..." is.
  QCOMPARE(window->History().Stack().undoText(), QStringLiteral("Open preset"));
  window->History().Stack().undo();
  QCOMPARE(store.Get(ParamId::Env1AttackBar), 0);
  window->History().Stack().redo();
  QCOMPARE(store.Get(ParamId::Env1AttackBar), 31);

  // Over a sample slot's area a preset opens too, and the slot keeps its sample.
  window->Tabs()->setCurrentIndex(0);
  QCoreApplication::processEvents();
  // Tab 0's page is a scroll area, and the drop goes to its inner widget.
  QWidget* mixer = qobject_cast<QScrollArea*>(window->Tabs()->widget(0))->widget();
  const QWidget* slot = window->findChild<QWidget*>(Name(ParamId::Sample1CheckBox));
  QVERIFY(slot != nullptr);
  const std::string sample = window->Core().Slots().StoredName(kSlot1);
  // The slot's centre is mapped into the inner widget's coordinates, so the drop lands over the
  // sample slot.
  QVERIFY(Drop(mixer, second, slot->mapTo(mixer, slot->rect().center())));
  QTRY_COMPARE(store.Get(ParamId::Env1AttackBar), 32);
  QCOMPARE(window->Core().Slots().StoredName(kSlot1), sample);

  // Anything else dropped elsewhere is not taken.
  QFile other(folder_->filePath(QStringLiteral("notes.txt")));
  QVERIFY(other.open(QIODevice::WriteOnly));
  other.close();
  // An empty text file is refused at the enter event, and no message box is raised.
  QVERIFY(!Drop(window.get(), other.fileName(), QPoint(10, 10)));
  QVERIFY(window->Boxes.empty());
}

QTEST_MAIN(KeyboardAndPresetsTest)
#include "keyboard_and_presets_test.moc"
