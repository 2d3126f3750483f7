// The main window against its core: every control of the parameter table bound both ways, the
// render controls, the menu and the error box. Runs offscreen.
#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUndoStack>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/bar_values.h"
#include "core_probe.h"
#include "fakes.h"
#include "recording_window.h"
#include "ui/bar_editing.h"
#include "ui/envelope_graph_box.h"
#include "ui/page_layouts.h"

using namespace murmitron;

namespace {

using Box = ErrorBox;
using TestWindow = RecordingWindow;

// Converts the table's name to a QString from its pointer and length, since a string_view need not
// end in a null. The result is the object name each control carries, so every lookup by parameter
// in these tests goes through it.
QString Name(ParamId id) {
  const std::string_view name = Info(id).Name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// What a user does to a control in the table-driven test, and what the store should then hold.
struct UserAction {
  // False for the kinds the test cannot drive (menu marks and progress bars); the test then skips
  // that row instead of checking the store.
  bool Possible = true;
  // What the store should hold after the action. Compared with the table's start value, it also
  // decides whether a render is expected.
  int32_t Expected = 0;
};

// Only a sound setting renders on its change; the playback rate is the device's. The render
// switch is switched off here, where it repaints only.
bool RendersOnChange(ParamId id) {
  // Used with a changed value: a parameter counts for exactly one render only when its role is
  // kSound and it is not FrequencyBar.
  return RoleOf(id) == ParamRole::kSound && id != ParamId::FrequencyBar;
}

}  // namespace

// Each test gets a new window built in init on fake wave-out, MIDI-in and catalog devices. Renders
// are counted through the core's status listener rather than by looking at the sound.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void WindowShell();
  void EveryPageFitsTheStartSize();
  void EveryControlStartsAsTheTableSays();
  void EveryControlChangedByTheUser_data();
  void EveryControlChangedByTheUser();
  void RenderKeyAfterAutoRenderOff();
  void LampTurnsRedWhileRendering();
  void ByteSwapMarkFollowsTheStore();
  void DeviceListsAndWaveOutChoice();
  void MissingPresetShowsTheErrorBox();
  void OpenedPresetShowsInTheControls();
  void ExitStopsPlayback();
  void UnsavedChangesAreAskedAboutFirst();
  void EveryBarTellsItsValue();
  void ATypedValueIsOneStep();
  void ThePlaybackRateIsSaidInWords();
  void FrequencyBarRendersOnFocusIn();
  void CurveStrokeRendersOnRelease();
  void SaveShowsTheWrittenName();
  void ArrowKeysMoveTheThumbTheirWay();
  void FixedCaptionsAndSampleNames();
  void MidiNoteReachesTheCoreOnTheWindowThread_data();
  void MidiNoteReachesTheCoreOnTheWindowThread();

 private:
  // Finds the control named after the parameter. Returns null when no child of type T has that
  // name, so callers that need the control check it first.
  template <typename T>
  T* Widget(ParamId id) {
    return window_->findChild<T*>(Name(id));
  }
  UserAction ActAsUser(ParamId id);

  // Records each open, with its device, and the number of stops. The device and playback tests
  // read these.
  FakeWaveOut waveOut_;
  FakeMidiIn midiIn_;
  // Filled in init before the window is built. Its two wave-out entries and one MIDI input are
  // what the device lists are checked against.
  FakeCatalog catalog_;
  std::unique_ptr<TestWindow> window_;
  // Counts status notifications for the rendering lamp that arrive while the core reports
  // Rendering. Each render is counted once, even though the lamp is notified as it starts and
  // again as it ends.
  int renders_ = 0;
  // The lamp's text colour at each notification, in order, whether or not a render was running.
  std::vector<QColor> lampColours_;
  std::vector<Box> startBoxes_;
  // Set if any lamp notification arrives on a thread other than the test object's thread. It is
  // checked after a MIDI event is sent from another thread.
  bool renderedOffWindowThread_ = false;
};

// The listener is attached before Start, and the counters are reset only once the window is shown
// and active. Renders from start-up are therefore not counted against any test.
void MainWindowTest::init() {
  catalog_.WaveOut = {{"Default", -1}, {"Card", 0}};
  catalog_.MidiIn = {{"Keys", 0}};
  // The catalog must be set first: the window is built from these devices. The fourth device slot
  // is left empty.
  window_ = std::make_unique<TestWindow>(CoreDevices{&waveOut_, &midiIn_, &catalog_, nullptr});
  // Ignores every status except the rendering lamp. It reads the lamp's palette at the moment of
  // each notification, which is how the red-then-grey order is seen.
  window_->Core().ListenToStatus([this](ParamId id) {
    if (id != ParamId::RenderingRadioButton) return;
    if (QThread::currentThread() != thread()) renderedOffWindowThread_ = true;
    auto* lamp = Widget<QRadioButton>(ParamId::RenderingRadioButton);
    lampColours_.push_back(lamp->palette().color(QPalette::WindowText));
    if (CoreProbe::Status(window_->Core()).Rendering) ++renders_;
  });
  window_->Start();
  window_->show();
  // Both waits matter: focus, key clicks and mouse double-clicks in the tests need an exposed,
  // active window.
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  renders_ = 0;
  lampColours_.clear();
  renderedOffWindowThread_ = false;
  // The tests run where the manual is not: its absence is the one box of start-up.
  startBoxes_ = window_->Boxes;
  // Cleared so each test can require that it raised no box of its own.
  window_->Boxes.clear();
}

// Destroying the window here means the next init builds a fresh one, with its store back at the
// table's start values.
void MainWindowTest::cleanup() { window_.reset(); }

void MainWindowTest::WindowShell() {
  // The "[*]" in the title is Qt's placeholder for the modified mark. It shows only while the
  // window is marked modified.
  QCOMPARE(window_->objectName(), QStringLiteral("Murmitron1"));
  QCOMPARE(window_->windowTitle(), QStringLiteral("Untitled[*] - Murmitron"));
  QCOMPARE(window_->Tabs()->count(), 10);
  QCOMPARE(window_->Tabs()->tabText(window_->Tabs()->currentIndex()),
           QStringLiteral("Oscillators"));
  const QStringList pages = {"Mixer",       "Amplifiers", "Oscillators", "Waveform",  "Envelopers",
                             "Graphic Env", "LFO",        "Filters",     "Sequencer", "Options"};
  for (int i = 0; i < pages.size(); ++i) QCOMPARE(window_->Tabs()->tabText(i), pages[i]);
  // Each of the four command buttons must exist and be bold at 10 points. Its name is passed to
  // QVERIFY2 so that a failure names the button.
  for (const char* name : {"PlayButton", "StopButton", "ExitButton", "SaveButton"}) {
    auto* button = window_->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(button != nullptr, name);
    QVERIFY(button->font().bold());
    QCOMPARE(button->font().pointSize(), 10);
  }
  QVERIFY(window_->findChild<QLabel*>(QStringLiteral("CautionLabel")) != nullptr);
  // Exactly one box is raised at start-up: the missing manual.
  QCOMPARE(startBoxes_.size(), size_t{1});
  QCOMPARE(startBoxes_[0].Caption, QStringLiteral("Murmitron"));
  // The text as it has always read, then the file it is about.
  QCOMPARE(startBoxes_[0].Text, QStringLiteral("File not found.\nReadThis.TXT"));
}

// Where a caption does not fit its control; empty when it does. Trailing blanks of value labels
// may be cut, the visible text may not.
QString ClippedCaption(const QWidget& widget) {
  // Compares the room a caption has with the width its text needs. For example, a label 40 px wide
  // whose text needs 52 px yields its name, its text and "40 of 52 px".
  QString text;
  int room = 0;
  int needed = 0;
  // The QPushButton branch must come before QAbstractButton, which it derives from. Check boxes
  // and radio buttons fall to the last branch, where the size hint includes the indicator beside
  // the text.
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    text = label->text().trimmed();
    room = label->contentsRect().width();
    needed = label->fontMetrics().horizontalAdvance(text);
  } else if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    text = button->text();
    room = button->contentsRect().width();
    needed = button->fontMetrics().horizontalAdvance(text);
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    text = button->text();
    room = button->width();
    needed = button->sizeHint().width();
  }
  // Widgets of other kinds keep an empty text, so they are never reported. The same holds for
  // controls with no caption.
  if (text.isEmpty() || room >= needed) return {};
  return QStringLiteral("%1 \"%2\": %3 of %4 px")
      .arg(widget.objectName(), text)
      .arg(room)
      .arg(needed);
}

// Every problem is listed, so one run shows all that does not fit.
void MainWindowTest::EveryPageFitsTheStartSize() {
  // Everything below is measured at this starting size.
  QCOMPARE(window_->size(), QSize(650, 457));
  QTabWidget* tabs = window_->Tabs();
  const QTabBar* bar = tabs->tabBar();
  QStringList problems;
  QSet<QString> clipped;  // the controls below the pages are seen on every page: listed once
  for (int page = 0; page < tabs->count(); ++page) {
    const QString name = tabs->tabText(page);
    // A tab counts as hidden when its rectangle does not lie wholly inside the tab bar.
    if (!bar->rect().contains(bar->tabRect(page))) problems << name + ": its tab is hidden";
    // Switching the page and processing events lets the page lay out and become visible before its
    // sizes and visibility are read.
    tabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
    // Each page is wrapped in a scroll area. A visible scroll bar means the page's minimum size is
    // larger than the viewport; the message gives both sizes.
    auto* area = qobject_cast<QScrollArea*>(tabs->widget(page));
    QVERIFY(area != nullptr);
    const QString sizes = QStringLiteral(" (%1 x %2 needed, %3 x %4 shown)")
                              .arg(area->widget()->minimumSizeHint().width())
                              .arg(area->widget()->minimumSizeHint().height())
                              .arg(area->viewport()->width())
                              .arg(area->viewport()->height());
    if (area->horizontalScrollBar()->isVisible()) problems << name + ": scrolls sideways" + sizes;
    if (area->verticalScrollBar()->isVisible()) problems << name + ": scrolls up and down" + sizes;
    // Searches every child of the window. Those on pages not shown are invisible and skipped, so
    // each control is judged on its own page and on the controls shared below the pages.
    for (const QWidget* widget : window_->findChildren<QWidget*>()) {
      if (!widget->isVisible()) continue;
      const QString problem = ClippedCaption(*widget);
      // The full problem text is the key, so a clipped control that is seen on every page is
      // reported once, under the first page.
      if (problem.isEmpty() || clipped.contains(problem)) continue;
      clipped.insert(problem);
      problems << name + ": " + problem;
    }
  }
  // Every problem is printed before the single check, so one failing run lists them all.
  for (const QString& problem : problems) qWarning("%s", qPrintable(problem));
  QVERIFY2(problems.isEmpty(), "the start size does not hold every page: see the warnings");
}

// Walks every parameter id in table order. It checks that exactly one object carries its name,
// that the object is of the right kind and matches the table's range, step, caption or item count,
// and that the store starts at the table's value.
void MainWindowTest::EveryControlStartsAsTheTableSays() {
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    const ParamInfo& info = Info(id);
    const QList<QObject*> found = window_->findChildren<QObject*>(Name(id));
    QVERIFY2(found.size() == 1, info.Name.data());  // one control per parameter, no stray copy
    QObject* object = found.front();
    switch (info.Kind) {
      case ParamKind::kScrollBar: {
        auto* bar = qobject_cast<QAbstractSlider*>(object);
        QVERIFY2(bar != nullptr, info.Name.data());
        QCOMPARE(bar->minimum(), info.Min);
        QCOMPARE(bar->maximum(), info.Max);
        QCOMPARE(bar->pageStep(), info.PageStep);
        QCOMPARE(bar->value(), info.Start);
        break;
      }
      case ParamKind::kCheckBox:
      case ParamKind::kRadioButton: {
        auto* button = qobject_cast<QAbstractButton*>(object);
        QVERIFY2(button != nullptr, info.Name.data());
        QCOMPARE(button->isChecked(), info.Start != 0);
        QCOMPARE(button->text().toStdString(), std::string(info.Caption));
        break;
      }
      case ParamKind::kComboBox: {
        auto* box = qobject_cast<QComboBox*>(object);
        QVERIFY2(box != nullptr && !box->isEditable(), info.Name.data());
        QCOMPARE(box->count(), static_cast<int>(GroupItems(info.Group).size()));
        QCOMPARE(box->currentIndex(), info.Start);
        break;
      }
      case ParamKind::kModList: {
        auto* list = qobject_cast<QListWidget*>(object);
        QVERIFY2(list != nullptr, info.Name.data());
        QCOMPARE(list->count(), 10);
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list->flow(), QListView::LeftToRight);
        for (int row = 0; row < list->count(); ++row) {
          // The start value of a modulation list is a bit mask, with row r selected exactly when
          // bit r is set. For example, a start of 5 selects rows 0 and 2.
          QCOMPARE(list->item(row)->isSelected(), ((info.Start >> row) & 1) != 0);
        }
        break;
      }
      case ParamKind::kMenuMark: {
        auto* action = qobject_cast<QAction*>(object);
        QVERIFY2(action != nullptr && action->isCheckable(), info.Name.data());
        QCOMPARE(action->isChecked(), info.Start != 0);
        break;
      }
      case ParamKind::kProgressBar: {
        auto* bar = qobject_cast<QProgressBar*>(object);
        QVERIFY2(bar != nullptr, info.Name.data());
        QCOMPARE(bar->minimum(), info.Min);
        QCOMPARE(bar->maximum(), info.Max);
        QCOMPARE(bar->value(), info.Start);
        break;
      }
    }
    QCOMPARE(window_->Core().Store().Get(id), info.Start);
  }
  // The harmonics stand upright with their zero at the top.
  QCOMPARE(Widget<QScrollBar>(ParamId::Harmonic1Bar)->orientation(), Qt::Vertical);
  // Only the view slider's tick spacing is fixed here.
  QCOMPARE(Widget<QSlider>(ParamId::ViewTrackBar)->tickInterval(), 32);
  QVERIFY(!Widget<QScrollBar>(ParamId::Harmonic1Bar)->invertedAppearance());
}

// One row per parameter, named after it, so a failing row names its control.
void MainWindowTest::EveryControlChangedByTheUser_data() {
  QTest::addColumn<int>("param");
  for (int32_t i = 0; i < kParamCount; ++i) {
    QTest::newRow(kParamInfo[static_cast<size_t>(i)].Name.data()) << i;
  }
}

// The value before the action is read from the store. Each case returns what the store should hold
// after the user's action, or marks the kind as not set by the user.
UserAction MainWindowTest::ActAsUser(ParamId id) {
  const ParamInfo& info = Info(id);
  const int32_t start = window_->Core().Store().Get(id);
  switch (info.Kind) {
    case ParamKind::kScrollBar: {
      // Goes to the maximum, or to the minimum when already there. For example, a bar with range 0
      // to 256 that starts at 256 is moved to 0.
      const int32_t target = start == info.Max ? info.Min : info.Max;
      Widget<QAbstractSlider>(id)->setValue(target);
      return {true, target};
    }
    case ParamKind::kCheckBox:
    case ParamKind::kRadioButton: {
      Widget<QAbstractButton>(id)->click();
      const bool lamp = RoleOf(id) == ParamRole::kStatus;
      // A radio button stays checked when clicked again; the lamps ignore clicks.
      if (lamp) return {true, start};
      // A radio button ends checked (1). A check box flips, so a start of 0 gives 1 and a start of
      // 1 gives 0.
      return {true, info.Kind == ParamKind::kRadioButton ? 1 : 1 - start};
    }
    case ParamKind::kComboBox: {
      // The next item, wrapping round. For example, with three items and a start of 2 the target
      // is 0.
      const int32_t target = (start + 1) % static_cast<int32_t>(GroupItems(info.Group).size());
      Widget<QComboBox>(id)->setCurrentIndex(target);
      return {true, target};
    }
    case ParamKind::kModList:
      // Selecting row 1 adds bit 1 (value 2) to the mask. If that bit was already set, the value
      // stays as it was.
      Widget<QListWidget>(id)->item(1)->setSelected(true);
      return {true, start | 2};
    case ParamKind::kMenuMark:
    case ParamKind::kProgressBar:
      return {false, start};
  }
  // Reached only if the kind matches no case above; it is treated as not settable.
  return {false, start};
}

// Acts on one control as a user would. Then it requires the store to follow, no box to appear, the
// value label beside the control to change to the core's text, and exactly one render when a sound
// setting moved off its start.
void MainWindowTest::EveryControlChangedByTheUser() {
  QFETCH(int, param);
  const auto id = static_cast<ParamId>(param);
  const std::optional<LabelId> label = LabelBeside(id);
  // Read before acting, so the test can later require that the label changed.
  const QString labelBefore = label ? window_->ValueLabel(*label)->text() : QString();

  const UserAction action = ActAsUser(id);
  if (!action.Possible) QSKIP("not a control the user sets");
  const ParameterStore& store = window_->Core().Store();
  QCOMPARE(store.Get(id), action.Expected);
  QCOMPARE(window_->Boxes.size(), size_t{0});

  if (label) {
    const QString shown = window_->ValueLabel(*label)->text();
    QCOMPARE(shown.toStdString(), window_->Core().Label(*label));
    QVERIFY2(shown != labelBefore, "the label beside the control did not follow it");
  }
  // Each row starts from a fresh store holding the table's start values, so this tells whether the
  // action moved the value at all.
  const bool changed = action.Expected != Info(id).Start;
  // A bar's render waits for the input behind it: it runs once the event loop has handled that.
  QTRY_VERIFY(!window_->Core().RenderIsPending());
  // For example, a checked sound setting that was clicked off its start gives 1. The playback
  // rate, the lamps, and a control left at its start value give 0.
  QCOMPARE(renders_, changed && RendersOnChange(id) ? 1 : 0);
}

// After the user switches off auto-render, a change to the volume neither renders nor alters the
// sound until F4 is pressed. Switching auto-render back on renders once more.
void MainWindowTest::RenderKeyAfterAutoRenderOff() {
  MurmitronCore& core = window_->Core();
  // The largest absolute sample of the current sound. Each sample is widened to int32_t before
  // std::abs is applied.
  auto peak = [&core] {
    const SampleBuffer& sound = core.Sound();
    int32_t peak = 0;
    for (int32_t i = 0; i < sound.Count; ++i)
      peak = std::max(peak, std::abs(int32_t{sound.Samples[i]}));
    return peak;
  };
  // Turning oscillator 1 on renders a sound that is not silent, which gives a peak to compare
  // against.
  Widget<QCheckBox>(ParamId::Oscillator1CheckBox)->click();
  const int32_t loud = peak();
  QVERIFY(loud > 0);

  Widget<QCheckBox>(ParamId::AutoRegenerateCheckBox)->click();
  QVERIFY(!core.Store().Checked(ParamId::AutoRegenerateCheckBox));
  renders_ = 0;
  constexpr int32_t kHalfVolume = 128;
  Widget<QScrollBar>(ParamId::MainVolumeBar)->setValue(kHalfVolume);
  QCOMPARE(renders_, 0);
  QCOMPARE(peak(), loud);

  QTest::keyClick(window_.get(), Qt::Key_F4);
  QCOMPARE(renders_, 1);
  // The volume bar reads 100.0% at its start and 99.6% one step down, so 128 is half. The
  // tolerance of 2 allows for rounding: a loud peak of 1001 giving 500 leaves 2*500-1001 = -1.
  QVERIFY2(std::abs(peak() * 2 - loud) <= 2, "the render did not use the new volume");

  Widget<QCheckBox>(ParamId::AutoRegenerateCheckBox)->click();
  // Turning auto-render back on renders at once, bringing the count to 2.
  QCOMPARE(renders_, 2);
}

// One render from the button notifies the lamp twice: red while rendering, then grey. The progress
// bar is left at 6.
void MainWindowTest::LampTurnsRedWhileRendering() {
  window_->findChild<QPushButton*>(QStringLiteral("RegenerateButton"))->click();
  QCOMPARE(renders_, 1);
  QCOMPARE(lampColours_.size(), size_t{2});
  QCOMPARE(lampColours_[0], QColor(255, 0, 0));
  QCOMPARE(lampColours_[1], QColor(96, 96, 96));
  QCOMPARE(Widget<QProgressBar>(ParamId::RenderProgressBar)->value(), 6);
}

// The menu mark toggles on each trigger, and the store's checked state follows it.
void MainWindowTest::ByteSwapMarkFollowsTheStore() {
  auto* mark = window_->findChild<QAction*>(Name(ParamId::Byteswapsample1));
  mark->trigger();
  QCOMPARE(mark->isChecked(), window_->Core().Store().Checked(ParamId::Byteswapsample1));
  QVERIFY(mark->isChecked());
  mark->trigger();
  QVERIFY(!mark->isChecked());
}

// The entries come from the catalog in order, with no row selected at first. Choosing row 1, whose
// catalog entry has device number 0, makes Play open device 0.
void MainWindowTest::DeviceListsAndWaveOutChoice() {
  auto* waveOut = window_->findChild<QListWidget*>(QStringLiteral("WaveOutDevicesListBox"));
  QCOMPARE(waveOut->count(), 2);
  QCOMPARE(waveOut->item(0)->text(), QStringLiteral("Default"));
  QCOMPARE(waveOut->currentRow(), -1);
  QCOMPARE(window_->findChild<QListWidget*>(QStringLiteral("MidiInDevicesListBox"))->count(), 1);
  waveOut->setCurrentRow(1);
  window_->Core().Play();
  QCOMPARE(waveOut_.Opens.back().Device, 0);
}

// A preset that cannot be opened raises one box. Its text is the fixed message followed by the
// name exactly as it was given.
void MainWindowTest::MissingPresetShowsTheErrorBox() {
  window_->OpenPreset("no-such-preset.mrp");
  QCOMPARE(window_->Boxes.size(), size_t{1});
  QCOMPARE(window_->Boxes[0].Caption, QStringLiteral("Murmitron"));
  QCOMPARE(window_->Boxes[0].Text, QStringLiteral("File not found.\nno-such-preset.mrp"));
}

// Saves at volume 200, moves the bar to 0, and waits for that render before resetting the count.
// Opening the file then has to restore the bar and render exactly once.
void MainWindowTest::OpenedPresetShowsInTheControls() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const std::string name = folder.filePath(QStringLiteral("loud.mrp")).toStdString();
  constexpr int32_t kSavedVolume = 200;
  Widget<QScrollBar>(ParamId::MainVolumeBar)->setValue(kSavedVolume);
  QVERIFY(!window_->Core().SavePreset(name).has_value());
  Widget<QScrollBar>(ParamId::MainVolumeBar)->setValue(0);
  QTRY_VERIFY(!window_->Core().RenderIsPending());
  renders_ = 0;

  window_->OpenPreset(name);
  QCOMPARE(window_->Boxes.size(), size_t{0});
  QCOMPARE(Widget<QScrollBar>(ParamId::MainVolumeBar)->value(), kSavedVolume);
  QCOMPARE(renders_, 1);
}

// Exit must stop playback through the wave-out device and hide the window.
void MainWindowTest::ExitStopsPlayback() {
  window_->findChild<QPushButton*>(QStringLiteral("PlayButton"))->click();
  QVERIFY(window_->Core().Playback().Playing());
  window_->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
  QVERIFY(!window_->Core().Playback().Playing());
  QVERIFY(waveOut_.Stops > 0);
  QVERIFY(!window_->isVisible());
}

// A bar moved: the title marks it; "New preset" and closing ask first, and Cancel keeps the
// settings, the history and the window; Discard goes ahead.
void MainWindowTest::UnsavedChangesAreAskedAboutFirst() {
  // One page step down is enough to mark the window modified.
  auto* bar = Widget<QScrollBar>(ParamId::MainVolumeBar);
  const int start = bar->value();
  QVERIFY(!window_->isWindowModified());
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  QVERIFY(window_->isWindowModified());
  const int moved = bar->value();
  QVERIFY(moved != start);

  // Found by its text, because the action carries no object name.
  QAction* newPreset = nullptr;
  for (QAction* action : window_->findChildren<QAction*>()) {
    if (action->text() == QStringLiteral("New preset")) newPreset = action;
  }
  QVERIFY(newPreset != nullptr);
  // Answers are taken in order: one for New preset and one for closing. Each Cancel keeps
  // everything, and a cancelled close returns false.
  window_->Answers = {QMessageBox::Cancel, QMessageBox::Cancel};
  newPreset->trigger();
  QVERIFY(!window_->close());
  QCOMPARE(window_->Questions,
           (std::vector<QString>(2, QStringLiteral("Save changes to Untitled?"))));
  QCOMPARE(bar->value(), moved);
  QVERIFY(window_->isVisible());
  QVERIFY(window_->History().Stack().canUndo());
  QVERIFY(window_->isWindowModified());

  // Discard resets the controls and the modified mark, and restores the untitled title. It is the
  // third question asked.
  window_->Answers = {QMessageBox::Discard};
  newPreset->trigger();
  QCOMPARE(bar->value(), start);
  QVERIFY(!window_->isWindowModified());
  QCOMPARE(window_->windowTitle(), QStringLiteral("Untitled[*] - Murmitron"));
  QCOMPARE(window_->Questions.size(), size_t{3});
}

// In its own unit, for hovering and for a screen reader; the right-click menu is the bar's own.
void MainWindowTest::EveryBarTellsItsValue() {
  // Every scroll bar's tooltip and accessible description must equal BarValueText for its current
  // value. Each bar needs an accessible name and its own context-menu handling, and there must be
  // more than 80 bars.
  int bars = 0;
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if (Info(id).Kind != ParamKind::kScrollBar) continue;
    auto* bar = Widget<QAbstractSlider>(id);
    QVERIFY2(bar != nullptr, Info(id).Name.data());
    const QString shown = QString::fromStdString(BarValueText(id, bar->value()));
    QCOMPARE(bar->toolTip(), shown);
    QCOMPARE(bar->accessibleDescription(), shown);
    QVERIFY(!bar->accessibleName().isEmpty());
    QCOMPARE(bar->contextMenuPolicy(), Qt::CustomContextMenu);
    ++bars;
  }
  QVERIFY(bars > 80);
  auto* volume = Widget<QScrollBar>(ParamId::MainVolumeBar);
  QCOMPARE(volume->toolTip(), QStringLiteral("Main Volume: 100.0%"));
  volume->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(volume->toolTip(), QStringLiteral("Main Volume: 99.6%"));
  QCOMPARE(Widget<QScrollBar>(ParamId::SineGeneratorFrequencyBar)->toolTip(),
           QStringLiteral("Frequency: 440Hz (A-5+0)"));
}

// Double-click a bar (or its value label), type, Enter: one step to undo. A note name sets the
// oscillator frequency; Esc leaves the bar alone; a value out of range is held to it and said;
// Ctrl+double-click puts the start value back.
void MainWindowTest::ATypedValueIsOneStep() {
  // The helper double-clicks one pixel inside the widget and types into the editor that opens. It
  // returns -1 when no editor opened; otherwise it returns the bar's value from before typing,
  // which undo must bring back.
  QUndoStack& stack = window_->History().Stack();
  const auto typeInto = [&](ParamId id, QWidget* clicked, const QString& typed,
                            Qt::Key finish = Qt::Key_Return) {
    QTest::mouseDClick(clicked, Qt::LeftButton, {}, QPoint(1, 1));
    QLineEdit* editor = window_->Bars()->Editor();
    if (editor == nullptr) return -1;
    const int opened = Widget<QAbstractSlider>(id)->value();
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, finish);
    return opened;
  };
  // Typed text is read in the bar's own unit. "50" on the volume bar and "25%" on a harmonic both
  // map onto 256 as the full scale, giving 128 and 64, and a note name gives a frequency.
  const struct {
    ParamId Id;
    const char* Typed;
    int Expected;
  } kCases[] = {
      {ParamId::MainVolumeBar, "50", 128},
      {ParamId::Harmonic3Bar, "25%", 64},
      {ParamId::SineGeneratorFrequencyBar, "A-4", 220},
      {ParamId::SineGeneratorFrequencyBar, "A-5", 440},
      {ParamId::Env1AttackBar, "50", 128},  // percent, as its label shows it
  };
  // For each case: the value is set, the editor is gone, and one undo step returns the bar to its
  // opened value. The stack index also drops by exactly one, and redo brings the typed value back.
  for (const auto& c : kCases) {
    const char* name = Info(c.Id).Name.data();
    auto* bar = Widget<QAbstractSlider>(c.Id);
    const int opened = typeInto(c.Id, bar, QString::fromLatin1(c.Typed));
    QVERIFY2(opened >= 0, name);
    const int typed = bar->value();
    QCOMPARE(typed, c.Expected);
    QVERIFY2(window_->Bars()->Editor() == nullptr, name);
    const int steps = stack.index();
    stack.undo();
    QCOMPARE(bar->value(), opened);
    QCOMPARE(stack.index(), steps - 1);
    stack.redo();
    QCOMPARE(bar->value(), typed);
  }
  QCOMPARE(Widget<QAbstractSlider>(ParamId::Env1AttackBar)->toolTip(),
           QStringLiteral("Attack: 50.0%"));

  // Through the value label, cancelled with Esc.
  auto* volume = Widget<QAbstractSlider>(ParamId::SineGeneratorVolumeBar);
  // Escape after typing "3" into the editor opened from the value label must leave the bar
  // untouched and close the editor.
  const int before = volume->value();
  QVERIFY(typeInto(ParamId::SineGeneratorVolumeBar,
                   window_->ValueLabel(LabelId::SineGeneratorVolumeLabel), QStringLiteral("3"),
                   Qt::Key_Escape) >= 0);
  QCOMPARE(volume->value(), before);
  QVERIFY(window_->Bars()->Editor() == nullptr);

  auto* main = Widget<QAbstractSlider>(ParamId::MainVolumeBar);
  // 400 is beyond the bar's range: it is held to 256, and the status row says so as 100.0%.
  QVERIFY(typeInto(ParamId::MainVolumeBar, main, QStringLiteral("400")) >= 0);
  QCOMPARE(main->value(), 256);
  auto* status = window_->findChild<QLabel*>(QStringLiteral("StatusLabel"));
  QVERIFY2(status->toolTip().contains(QStringLiteral("set to Main Volume: 100.0%")),
           qPrintable(status->toolTip()));

  // Ctrl+double-click puts back the table's start value, from wherever the bar was.
  main->setValue(10);
  QTest::mouseDClick(main, Qt::LeftButton, Qt::ControlModifier, QPoint(1, 1));
  QCOMPARE(main->value(), Info(ParamId::MainVolumeBar).Start);
}

// At the start value the status tooltip explains the rate. Moving the playback-rate bar to 8820
// empties the tooltip.
void MainWindowTest::ThePlaybackRateIsSaidInWords() {
  auto* status = window_->findChild<QLabel*>(QStringLiteral("StatusLabel"));
  QCOMPARE(status->toolTip(),
           QStringLiteral("Playing at 22050 Hz: an octave below the saved sound"));
  Widget<QScrollBar>(ParamId::FrequencyBar)->setValue(8820);
  QCOMPARE(status->toolTip(), QString());
}

// Gaining focus renders the sine frequency bar without changing its value. Focus on the volume
// bar, and leaving the frequency bar, do not render; focus given by Tab and by the mouse both do.
void MainWindowTest::FrequencyBarRendersOnFocusIn() {
  auto* frequency = Widget<QScrollBar>(ParamId::SineGeneratorFrequencyBar);
  auto* volume = Widget<QScrollBar>(ParamId::SineGeneratorVolumeBar);
  volume->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(volume->hasFocus());
  QCOMPARE(renders_, 0);

  frequency->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(frequency->hasFocus());
  QCOMPARE(renders_, 1);
  QCOMPARE(frequency->value(), 440);  // a render without a move

  QTest::keyClick(window_.get(), Qt::Key_Tab);
  QTRY_VERIFY(!frequency->hasFocus());
  QCOMPARE(renders_, 1);
  frequency->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(frequency->hasFocus());
  QCOMPARE(renders_, 2);
}

// A stroke on either curve editor renders once, when the button is released; the editors' own
// buttons keep to the curve.
void MainWindowTest::CurveStrokeRendersOnRelease() {
  // Switches to the page that holds each editor before drawing on it. Pressing and moving must not
  // render; releasing renders once; the reset button must not render again.
  for (const char* name : {"WaveFormGraphBox", "EnvelopeGraphBox"}) {
    auto* editor = window_->findChild<EnvelopeGraphBox*>(QString::fromLatin1(name));
    QVERIFY(editor != nullptr);
    QTabWidget* tabs = window_->Tabs();
    for (int page = 0; page < tabs->count(); ++page) {
      if (tabs->widget(page)->isAncestorOf(editor)) tabs->setCurrentIndex(page);
    }
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QWidget* area = editor->GraphBox();
    renders_ = 0;
    const QPoint middle = area->rect().center();
    QTest::mousePress(area, Qt::LeftButton, {}, middle);
    QTest::mouseMove(area, middle + QPoint(0, -20));
    QCOMPARE(renders_, 0);
    QTest::mouseRelease(area, Qt::LeftButton, {}, middle + QPoint(0, -20));
    QCOMPARE(renders_, 1);
    editor->ResetButton()->click();
    QCOMPARE(renders_, 1);
  }
}

// Right and Down move a thumb right and down: a horizontal bar rises, a harmonic (0 at the top)
// falls in level, its number rising; Left and Up go back.
void MainWindowTest::ArrowKeysMoveTheThumbTheirWay() {
  // One horizontal bar and one vertical harmonic bar. For each, the forward key adds 1 to the
  // value and the back key takes it away again.
  struct Case {
    ParamId Bar;
    Qt::Key Forward, Back;
  };
  for (const Case& c : {Case{ParamId::SineGeneratorVolumeBar, Qt::Key_Right, Qt::Key_Left},
                        Case{ParamId::Harmonic3Bar, Qt::Key_Down, Qt::Key_Up}}) {
    auto* bar = Widget<QScrollBar>(c.Bar);
    const int start = bar->value();
    bar->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(bar->hasFocus());
    QTest::keyClick(bar, c.Forward);
    QCOMPARE(bar->value(), start + 1);
    QTest::keyClick(bar, c.Back);
    QCOMPARE(bar->value(), start);
  }
}

// The captions no handler changes, as documented; the second sample's name under the right end
// of the samples' volume bar.
void MainWindowTest::FixedCaptionsAndSampleNames() {
  // Collects the text of every label in the window, so each fixed caption only has to appear
  // somewhere.
  QStringList shown;
  for (const QLabel* label : window_->findChildren<QLabel*>()) shown << label->text();
  for (const char* caption : {"Window size", "TrebleVolume", "BassVolume", "Window position",
                              "Window width", "Attack length", "Number of patterns", "Length: "}) {
    QVERIFY2(shown.contains(QString::fromUtf8(caption)), caption);
  }
  QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("CutOffLabel"))->text(),
           QStringLiteral("Frequency"));
  QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("LengthLabel"))->text(),
           QStringLiteral("Length: "));
  // Shows the first page and lets it lay out before any positions are compared.
  window_->Tabs()->setCurrentIndex(0);
  QCoreApplication::processEvents();
  const QLabel* first = window_->ValueLabel(LabelId::Sample1Name);
  const QLabel* second = window_->ValueLabel(LabelId::Sample2Name);
  const auto* bar = Widget<QScrollBar>(ParamId::SamplesVolumeBar);
  const QRect barPlace(bar->mapTo(window_.get(), QPoint()), bar->size());
  QCOMPARE(first->mapTo(window_.get(), QPoint()).x(), barPlace.left());
  // QRect::right() is the last pixel inside the bar, so right()+1 is the x just past it. The
  // second name's right edge must land there, as the first name's left edge matches the bar's
  // left.
  QCOMPARE(second->mapTo(window_.get(), QPoint(second->width(), 0)).x(), barPlace.right() + 1);
  QVERIFY(first->y() > bar->y());
}

// Save tells what it wrote in the row under the pages, without a box.
void MainWindowTest::SaveShowsTheWrittenName() {
  // Saving with no name writes Snd0.xi into the current folder. The test moves into a temporary
  // folder first and restores the old one before any check that could end the test early.
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(folder.path()));
  window_->findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
  QDir::setCurrent(before);
  QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Snd0.xi"))));
  auto* status = window_->findChild<QLabel*>(QStringLiteral("StatusLabel"));
  QVERIFY(status != nullptr);
  QCOMPARE(status->toolTip(), QStringLiteral("Saved Snd0.xi"));
  QVERIFY(status->text().startsWith(QStringLiteral("Saved")));
  QCOMPARE(window_->Boxes.size(), size_t{0});
}

void MainWindowTest::MidiNoteReachesTheCoreOnTheWindowThread_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("midiThru");
  QTest::addColumn<bool>("retunes");
  // In MIDI, a status byte 0x9n is note-on and 0x8n is note-off, with n the channel counted from
  // 0. So 0x92 is channel 3, and 0x80 is a note-off on channel 1.
  constexpr int kNoteOnChannel3 = 0x92;
  constexpr int kNoteOff = 0x80;
  QTest::newRow("note-on, MIDI response on") << kNoteOnChannel3 << true << true;
  QTest::newRow("note-on, MIDI response off") << kNoteOnChannel3 << false << false;
  QTest::newRow("note-off") << kNoteOff << true << false;
}

// The device calls its handler on a thread of its own; the window's thread does the work.
void MainWindowTest::MidiNoteReachesTheCoreOnTheWindowThread() {
  // Sends the MIDI event from its own thread and joins it. It then expects the sine frequency to
  // follow the note, with one render and every oscillator retuned, only for a note-on with MIDI
  // response on. In every case no lamp notification may come from another thread.
  QFETCH(int, status);
  QFETCH(bool, midiThru);
  QFETCH(bool, retunes);
  QVERIFY(midiIn_.Handler != nullptr);
  auto* response = Widget<QCheckBox>(ParamId::SineGeneratorMidiThruCheckBox);
  // Clicked only when the check box differs from the row's setting, so the response ends as the
  // row asks.
  if (response->isChecked() != midiThru) response->click();
  renders_ = 0;
  constexpr uint8_t kKey = 60;
  constexpr uint8_t kVelocity = 100;
  std::thread device(
      [this, status] { midiIn_.Handler(static_cast<uint8_t>(status), kKey, kVelocity); });
  device.join();

  auto* frequency = Widget<QScrollBar>(ParamId::SineGeneratorFrequencyBar);
  if (retunes) {
    // QTRY_COMPARE keeps the event loop running until the queued work has reached the window's
    // thread.
    QTRY_COMPARE(frequency->value(), NoteFrequency(kKey + 1));
    QTRY_COMPARE(renders_, 1);
    for (const OscillatorParams& oscillator : CoreProbe::Bank(window_->Core()).Oscillators) {
      QCOMPARE(oscillator.Frequency, NoteFrequency(kKey + 1));
    }
  } else {
    // The device's handler has returned, so whatever it queued is posted by now.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(frequency->value(), 440);
    QCOMPARE(renders_, 0);
  }
  QVERIFY(!renderedOffWindowThread_);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
