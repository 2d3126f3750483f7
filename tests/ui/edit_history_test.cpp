// Undo and redo through the window's own paths: every kind of setting comes back bit for bit,
// controls, records and sound, and what is not a setting makes no step. Runs offscreen.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "core/control_listing.h"
#include "core_probe.h"
#include "fakes.h"
#include "scratch_files.h"
#include "ui/control_dump.h"
#include "ui/envelope_graph_box.h"
#include "ui/main_window.h"

using namespace murmitron;

namespace {

// Widgets carry the control's listed name as their object name. The view has no terminator, so its
// length is passed explicitly.
QString Name(ParamId id) {
  const std::string_view name = Info(id).Name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Everything a step must bring back: the controls as the store and the widgets hold them, the
// labels, the records, the sound and what the device plays.
struct State {
  // The control values as the store lists them, one per line.
  std::string Store;
  // What the widgets show, with the title line cut out by Now.
  QString Shown;
  PresetRecord Record;
  // The sample file name held for each slot.
  std::array<std::string, kSampleSlotCount> Samples;
  std::vector<int16_t> Sound, Played;
  bool operator==(const State& other) const {
    return Store == other.Store && Shown == other.Shown && Record.Bytes == other.Record.Bytes &&
           Samples == other.Samples && Sound == other.Sound && Played == other.Played;
  }
};

// The first line where two states differ, or the part that does, for the failure message.
QByteArray Difference(const State& a, const State& b) {
  // Returns the first line that differs, as "mine / theirs". When the shared lines all match, the
  // texts differ only in how many lines they have, which is reported as "lengths".
  const auto firstLine = [](const QString& x, const QString& y) {
    const QStringList xs = x.split(QLatin1Char('\n')), ys = y.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::min(xs.size(), ys.size()); ++i) {
      if (xs[i] != ys[i]) return (xs[i] + QStringLiteral(" / ") + ys[i]).toUtf8();
    }
    return QByteArray("lengths");
  };
  if (a.Store != b.Store)
    return firstLine(QString::fromStdString(a.Store), QString::fromStdString(b.Store));
  if (a.Shown != b.Shown) return firstLine(a.Shown, b.Shown);
  if (a.Record.Bytes != b.Record.Bytes) return "record";
  if (a.Samples != b.Samples) return "samples";
  if (a.Sound != b.Sound) return "sound";
  // An empty result means the two states are equal.
  return a.Played != b.Played ? "played" : "";
}

class EditHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void EveryKindOfSettingComesBackBitForBit_data();
  void EveryKindOfSettingComesBackBitForBit();
  void TheMenuNamesTheStep();
  void HeldKeysAndDragsAreOneStep();
  void WhatIsNoSettingMakesNoStep();
  void FiveHundredStepsFit();
  void ASampleFileGoneMeanwhileMakesNoStep();
  void MutateMovesThePageShownInOneStep_data();
  void MutateMovesThePageShownInOneStep();
  void TheSameSeedMutatesTheSameWay();
  void RandomizedOscillatorsStillSound();

 private:
  template <typename T>
  T* Widget(ParamId id) {
    // Null when no child of that type has the control's name.
    return window_->findChild<T*>(Name(id));
  }
  template <typename T>
  T* Named(const char* name) {
    return window_->findChild<T*>(QString::fromLatin1(name));
  }
  void ShowPageOf(QWidget* widget);
  QAction* MenuAction(const QString& text) {
    for (QAction* action : window_->findChildren<QAction*>()) {
      // The text must match exactly, including any & mnemonic; the first match wins.
      if (action->text() == text) return action;
    }
    return nullptr;
  }
  State Now();
  // The actions are triggered, as the menu and its shortcuts would trigger them.
  void Undo() { window_->findChild<QAction*>(QStringLiteral("UndoAction"))->trigger(); }
  void Redo() { window_->findChild<QAction*>(QStringLiteral("RedoAction"))->trigger(); }
  QUndoStack& Stack() { return window_->History().Stack(); }
  void SetBar(ParamId id, int value) { Widget<QScrollBar>(id)->setValue(value); }

  // The only device the window gets; the other three are null.
  FakeWaveOut waveOut_;
  // The working directory while a test runs, so relative names such as "slot.smp" land in it.
  std::shared_ptr<const std::string> folder_;
  // Unsaved changes are discarded when a preset is opened or made new, without a box to click.
  class DiscardingWindow : public MainWindow {
   public:
    using MainWindow::MainWindow;

   protected:
    QMessageBox::StandardButton AskQuestion(const QString& /*text*/,
                                            QMessageBox::StandardButtons /*buttons*/,
                                            QMessageBox::StandardButton /*byDefault*/) override {
      // Always answers Discard, so opening or making a preset never stops at a box.
      return QMessageBox::Discard;
    }
  };
  std::unique_ptr<MainWindow> window_;
  QStringList errors_;
};

void EditHistoryTest::init() {
  // The folder is entered before the window is built, so everything the window writes lands inside
  // it.
  folder_ = test::EnterScratchDir();
  window_ = std::make_unique<DiscardingWindow>(CoreDevices{&waveOut_, nullptr, nullptr, nullptr});
  window_->SetErrorSink([this](const QString& text) { errors_ << text; });
  window_->Start();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // Cleared after start, so only messages caused by the test itself are counted.
  errors_.clear();
}

void EditHistoryTest::cleanup() {
  // The window goes first, so it no longer exists when the working directory is restored and the
  // folder is removed.
  window_.reset();
  folder_.reset();
}

void EditHistoryTest::ShowPageOf(QWidget* widget) {
  QTabWidget* tabs = window_->Tabs();
  for (int page = 0; page < tabs->count(); ++page) {
    // Selects the tab whose page contains widget; if no page does, the current tab stays.
    if (tabs->widget(page)->isAncestorOf(widget)) tabs->setCurrentIndex(page);
  }
}

State EditHistoryTest::Now() {
  window_->Guarded([] {});  // the render a bar left pending
  MurmitronCore& core = window_->Core();
  State state;
  state.Store = ControlValueLines(core);
  // What the controls show; the title names a preset file, which undo does not go back to.
  state.Shown = DescribeControls(*window_, {});
  const qsizetype title = state.Shown.indexOf(QStringLiteral("title="));
  if (title >= 0)
    state.Shown.remove(title, state.Shown.indexOf(QLatin1Char('\n'), title) - title + 1);
  const SettingsSnapshot settings = core.CaptureSettings();
  state.Record = settings.Record;
  state.Samples = settings.SampleNames;
  state.Sound.assign(core.Sound().Samples, core.Sound().Samples + core.Sound().Count);
  state.Played.assign(core.Playback().PlayBuffer(),
                      core.Playback().PlayBuffer() + core.Playback().PlayLength());
  return state;
}

using Change = std::function<void(EditHistoryTest&)>;

// Fourteen rows, one for each kind of change the test knows.
void EditHistoryTest::EveryKindOfSettingComesBackBitForBit_data() {
  QTest::addColumn<QString>("what");
  for (const char* what :
       {"bar", "check box", "wave type", "note list", "modulation list", "other oscillator",
        "transpose", "ToGraph", "curve stroke", "curve button", "byte swap", "sample slot",
        "New preset", "Open preset"}) {
    QTest::newRow(what) << QString::fromLatin1(what);
  }
}

// The sound draws on the shared random generator (noise, reverb, a random LFO): only a step that
// brings back where the generator stood brings the sound back bit for bit.
void EditHistoryTest::EveryKindOfSettingComesBackBitForBit() {
  QFETCH(QString, what);
  MurmitronCore& core = window_->Core();
  // These setup changes are steps of their own; `steps` below counts them, and the undo loop stops
  // there.
  SetBar(ParamId::NoiseVolumeBar, 40);
  Widget<QCheckBox>(ParamId::ReverbActiveCheckBox)->click();
  Widget<QRadioButton>(ParamId::LFO1RandomRadioButton)->click();
  Widget<QListWidget>(ParamId::VolumeModulationBox)->item(6)->setSelected(true);
  Widget<QCheckBox>(ParamId::Oscillator2CheckBox)->click();
  // Written now so that the drop rows have a file to drop.
  test::WriteBytes("slot.smp", std::vector<uint8_t>(800, 0x35));
  // Saved before the change, so that the "Open preset" row goes back to this state.
  window_->Core().SavePreset("earlier.mrp");
  // Playing from here on fills Played and lets the last check see that the loop never stopped.
  window_->Guarded([&core] { core.Play(); });
  // Showing another oscillator is no step; a change to it is one.
  if (what == "other oscillator") Widget<QRadioButton>(ParamId::Oscillator2RadioButton)->click();

  const State before = Now();
  const int steps = Stack().count();
  const QString where = QDir::current().filePath(QStringLiteral("slot.smp"));
  if (what == "bar") {
    SetBar(ParamId::Env1AttackBar, 300);
  } else if (what == "check box") {
    Widget<QCheckBox>(ParamId::OscillatorFilteredCheckBox)->click();
  } else if (what == "wave type") {
    Widget<QRadioButton>(ParamId::OscillatorSquareRadioButton)->click();
  } else if (what == "note list") {
    Widget<QComboBox>(ParamId::Note3ComboBox)->setCurrentIndex(30);
  } else if (what == "modulation list") {
    Widget<QListWidget>(ParamId::CutOffModulationBox)->item(4)->setSelected(true);
  } else if (what == "other oscillator") {
    // The radio click above added no step.
    QCOMPARE(Stack().count(), steps);
    SetBar(ParamId::SineGeneratorVolumeBar, 200);
  } else if (what == "transpose" || what == "ToGraph") {
    Widget<QComboBox>(ParamId::Note1ComboBox)->setCurrentIndex(40);
    Named<QPushButton>(what == "ToGraph" ? "ToGraphButton" : "SequencerPlus12Button")->click();
    // The note change and the button are two steps.
    QCOMPARE(Stack().count(), steps + 2);
  } else if (what == "curve stroke" || what == "curve button") {
    auto* editor = Named<EnvelopeGraphBox>("WaveFormGraphBox");
    ShowPageOf(editor);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QWidget* area = editor->GraphBox();
    const QPoint middle = area->rect().center();
    QTest::mousePress(area, Qt::LeftButton, {}, middle);
    QTest::mouseMove(area, middle + QPoint(10, -20));
    QTest::mouseRelease(area, Qt::LeftButton, {}, middle + QPoint(10, -20));
    // The curve button row makes a stroke and then a reset.
    if (what == "curve button") editor->ResetButton()->click();
  } else if (what == "byte swap") {
    // Dropping the file and swapping its bytes are two steps.
    window_->Guarded(
        [this, &where] { window_->Files().DropFileOnSlot(kSlot2, where.toStdString()); });
    MenuAction("Byte swap - sample 2")->trigger();
    QCOMPARE(Stack().count(), steps + 2);
  } else if (what == "sample slot") {
    // The drop is run with a step name, "Drop", of the command kind.
    window_->Guarded(
        [this, &where] { window_->Files().DropFileOnSlot(kSlot1, where.toStdString()); },
        {"Drop", StepName::Kind::kCommand});
  } else if (what == "New preset") {
    MenuAction("New preset")->trigger();
  } else if (what == "Open preset") {
    // The volume change and opening the preset are two steps.
    SetBar(ParamId::MainVolumeBar, 100);
    window_->OpenPreset("earlier.mrp");
    QCOMPARE(Stack().count(), steps + 2);
  }
  const State after = Now();
  // The change has to be visible in the state, or the round trip below would prove nothing.
  QVERIFY(!(after == before));
  QVERIFY(Stack().count() > steps);
  QVERIFY(errors_.isEmpty());

  // Back to the start and forward again, as often as the user likes.
  for (int round = 0; round < 2; ++round) {
    while (Stack().count() > steps && Stack().index() > steps) Undo();
    // Difference runs only to word the failure message.
    QVERIFY2(Now() == before, Difference(Now(), before).constData());
    while (Stack().canRedo()) Redo();
    QVERIFY2(Now() == after, Difference(Now(), after).constData());
  }
  QVERIFY(core.Playback().Playing());  // the loop went on all along
}

void EditHistoryTest::TheMenuNamesTheStep() {
  auto* undo = window_->findChild<QAction*>(QStringLiteral("UndoAction"));
  auto* redo = window_->findChild<QAction*>(QStringLiteral("RedoAction"));
  QVERIFY(!undo->isEnabled());
  SetBar(ParamId::Env1AttackBar, 300);
  // The undo text is "&Undo " followed by the step's name, here the bar's label.
  QCOMPARE(undo->text(), QStringLiteral("&Undo Env1 Attack"));
  QVERIFY(undo->isEnabled());
  Widget<QComboBox>(ParamId::Note1ComboBox)->setCurrentIndex(40);
  Named<QPushButton>("SequencerPlus1Button")->click();
  QCOMPARE(undo->text(), QStringLiteral("&Undo Transpose +1"));
  Undo();
  QCOMPARE(redo->text(), QStringLiteral("&Redo Transpose +1"));
  // With the transpose undone, the note change is on top again.
  QCOMPARE(undo->text(), QStringLiteral("&Undo Note1"));
  QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
  QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}

// Keys held on a bar and a drag of its thumb each make one step; a later change of the same bar
// makes another.
void EditHistoryTest::HeldKeysAndDragsAreOneStep() {
  auto* bar = Widget<QScrollBar>(ParamId::SineGeneratorVolumeBar);
  const int start = bar->value();
  bar->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 20; ++i) QTest::keyClick(bar, Qt::Key_Right);
  // Twenty presses move the bar by 20 and make a single step.
  QCOMPARE(bar->value(), start + 20);
  QCOMPARE(Stack().count(), 1);

  auto* harmonic = Widget<QScrollBar>(ParamId::Harmonic2Bar);
  ShowPageOf(harmonic);
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  const int level = harmonic->value();
  const QPoint top(harmonic->width() / 2, 2), bottom(harmonic->width() / 2, harmonic->height() - 2);
  QTest::mousePress(harmonic, Qt::LeftButton, {}, top + QPoint(0, 20));
  // Moves go in 4-pixel steps and are sent directly as events, so each one reaches the bar while
  // the button is held.
  for (int y = 20; y < harmonic->height() - 20; y += 4) {
    QMouseEvent move(QEvent::MouseMove, QPointF(top.x(), y),
                     harmonic->mapToGlobal(QPointF(top.x(), y)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(harmonic, &move);
  }
  QTest::mouseRelease(harmonic, Qt::LeftButton, {}, bottom);
  QVERIFY(harmonic->value() != level);
  // The drag adds exactly one step to the key step.
  QCOMPARE(Stack().count(), 2);
  Undo();
  QCOMPARE(harmonic->value(), level);
  // Undoing the drag leaves the earlier key step in place.
  QCOMPARE(bar->value(), start + 20);
}

void EditHistoryTest::WhatIsNoSettingMakesNoStep() {
  Widget<QCheckBox>(ParamId::AutoRegenerateCheckBox)->click();
  Widget<QCheckBox>(ParamId::AutoRegenerateCheckBox)->click();
  Widget<QRadioButton>(ParamId::DrawEnv1RadioButton)->click();
  Widget<QRadioButton>(ParamId::SaveTypeWAVRadioButton)->click();
  Widget<QCheckBox>(ParamId::SineGeneratorMidiThruCheckBox)->click();
  Widget<QRadioButton>(ParamId::Oscillator4RadioButton)->click();
  Widget<QRadioButton>(ParamId::Pattern2RadioButton)->click();
  // Tab 5 holds the graphic envelopes.
  window_->Tabs()->setCurrentIndex(5);
  window_->Guarded([this] { window_->Core().RenderAll(); });
  // The count is zero because init started with an empty stack.
  QCOMPARE(Stack().count(), 0);
}

// Five hundred changes of alternating controls, then five hundred undos back to the start.
void EditHistoryTest::FiveHundredStepsFit() {
  const State start = Now();
  for (int i = 0; i < 500; ++i) {
    window_->Guarded([this, i] {
      // The values go 10, 10, 20, 20, 10, …: i = 2 sets Env2Attack to 10 + 1 * 10 = 20, so each
      // bar changes on each of its turns.
      window_->Core().Store().UserSet(i % 2 == 0 ? ParamId::Env2AttackBar : ParamId::Env2FadeOutBar,
                                      10 + (i / 2) % 2 * 10);
    });
  }
  // All five hundred steps are kept.
  QCOMPARE(Stack().count(), 500);
  for (int i = 0; i < 500; ++i) Undo();
  QVERIFY(!Stack().canUndo());
  QVERIFY(Now() == start);
}

// Going back reloads a sample from its file; when the file is gone the slot stays empty, and the
// next change is one step from there, with nothing else folded into it.
void EditHistoryTest::ASampleFileGoneMeanwhileMakesNoStep() {
  MurmitronCore& core = window_->Core();
  test::WriteBytes("gone.smp", std::vector<uint8_t>(400, 0x11));
  const std::string path = QDir::current().filePath(QStringLiteral("gone.smp")).toStdString();
  window_->Guarded([&] { window_->Files().DropFileOnSlot(kSlot1, path); });
  SetBar(ParamId::MainVolumeBar, 100);
  // The drop and the volume change.
  QCOMPARE(Stack().count(), 2);
  QVERIFY(QFile::remove(QString::fromStdString(path)));
  // Undoing the volume step reloads the sample from its file, which is now gone.
  Undo();
  QVERIFY(core.Slots().StoredName(kSlot1).empty());
  SetBar(ParamId::Env3AttackBar, 50);
  // Still two: the drop and the Env3 change. The new change replaced the undone volume step, and
  // the failed reload added nothing.
  QCOMPARE(Stack().count(), 2);
  Undo();
  // Start is the value a fresh core gives the bar.
  QCOMPARE(Widget<QScrollBar>(ParamId::Env3AttackBar)->value(), Info(ParamId::Env3AttackBar).Start);
  QVERIFY(core.Slots().StoredName(kSlot1).empty());
}

// Eighteen rows: each of the nine tabs, in tab order, both mutated and randomized.
void EditHistoryTest::MutateMovesThePageShownInOneStep_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("randomize");
  for (const auto& [name, page] :
       {std::pair{"Mixer", 0}, std::pair{"Amplifiers", 1}, std::pair{"Oscillators", 2},
        std::pair{"Waveform", 3}, std::pair{"Envelopers", 4}, std::pair{"Graphic Env", 5},
        std::pair{"LFO", 6}, std::pair{"Filters", 7}, std::pair{"Sequencer", 8}}) {
    QTest::newRow((std::string(name) + " mutated").c_str()) << page << false;
    QTest::newRow((std::string(name) + " randomized").c_str()) << page << true;
  }
}

// Only settings of the page shown change (a curve on a curve's page), every bar of it moves when
// mutated, the sound renders once, the shared generator is left alone, and one undo takes it all
// back.
void EditHistoryTest::MutateMovesThePageShownInOneStep() {
  QFETCH(int, page);
  QFETCH(bool, randomize);
  MurmitronCore& core = window_->Core();
  window_->Tabs()->setCurrentIndex(page);
  // Seed and strength are chosen before the trigger; neither adds a step, as the count of 1 below
  // shows.
  window_->SeedMutations(7);
  Named<QAction>("MutationWildAction")->trigger();
  const PageSettings shown = window_->ShownPageSettings();
  const State before = Now();
  const SettingsSnapshot settings = core.CaptureSettings();
  // Copies of both curves, taken before the trigger, so they are compared as they were.
  const std::array curves = {
      std::pair{CurveId::kWaveForm, CoreProbe::Curve(core, CurveId::kWaveForm)},
      std::pair{CurveId::kEnvelope, CoreProbe::Curve(core, CurveId::kEnvelope)}};
  int renders = 0;
  // Counts renders as CountRenders does: each render lights the Rendering lamp once.
  core.ListenToStatus([&](ParamId id) {
    if (id == ParamId::RenderingRadioButton && CoreProbe::Status(core).Rendering) ++renders;
  });

  Named<QAction>(randomize ? "RandomizeAction" : "MutateAction")->trigger();
  QCOMPARE(renders, 1);
  QCOMPARE(Stack().count(), 1);
  const SettingsSnapshot mutated = core.CaptureSettings();
  QVERIFY(!mutated.SameSettings(settings));
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    const bool onPage = std::ranges::find(shown.Controls, id) != shown.Controls.end();
    // Only sound settings are checked.
    if (RoleOf(id) != ParamRole::kSound) continue;
    if (!onPage) {
      QVERIFY2(mutated.Values[i] == settings.Values[i], Info(id).Name.data());
    } else if (!randomize && Info(id).Kind == ParamKind::kScrollBar &&
               Info(id).Min < settings.Values[i] && settings.Values[i] < Info(id).Max) {
      QVERIFY2(mutated.Values[i] != settings.Values[i], Info(id).Name.data());
    }
  }
  for (size_t c = 0; c < curves.size(); ++c) {
    const GraphCurve& now = CoreProbe::Curve(core, curves[c].first);
    const bool moved = now.Count != curves[c].second.Count || now.Points != curves[c].second.Points;
    // A curve must have moved exactly when it is the curve of the page shown.
    QCOMPARE(moved, shown.Curve == curves[c].first);
  }
  // No draw from the synthesizer's generator with the render switched off.
  Widget<QCheckBox>(ParamId::AutoRegenerateCheckBox)->click();
  // A copy of the generator, so the seed after the next mutation can be compared with it.
  const RandomGenerator quiet = CoreProbe::Random(core);
  Named<QAction>("MutateAction")->trigger();
  QCOMPARE(CoreProbe::Random(core).RandomSeed, quiet.RandomSeed);
  Widget<QCheckBox>(ParamId::AutoRegenerateCheckBox)->click();

  while (Stack().canUndo()) Undo();
  // Undo also takes back the mutation made while rendering was off; the two check box clicks made
  // no step.
  QVERIFY2(Now() == before, Difference(Now(), before).constData());
}

void EditHistoryTest::TheSameSeedMutatesTheSameWay() {
  const auto mutateWith = [this](uint64_t seed) {
    window_->SeedMutations(seed);
    Named<QAction>("MutateAction")->trigger();
    const State state = Now();
    // Each call undoes its mutation, so every seed starts from the same state.
    Undo();
    return state;
  };
  const State first = mutateWith(11);
  QVERIFY(mutateWith(11) == first);
  QVERIFY(!(mutateWith(12) == first));
}

// Whatever the seed, a randomized page of oscillators leaves one active and a sound to hear.
void EditHistoryTest::RandomizedOscillatorsStillSound() {
  // Tab 2 is the oscillators page.
  window_->Tabs()->setCurrentIndex(2);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    window_->SeedMutations(seed);
    Named<QAction>("RandomizeAction")->trigger();
    // The sound is read after the randomize and before the undo.
    const SampleBuffer& sound = window_->Core().Sound();
    QVERIFY(
        std::any_of(sound.Samples, sound.Samples + sound.Count, [](int16_t v) { return v != 0; }));
    Undo();
  }
}

}  // namespace

// Builds a main that runs every private slot of EditHistoryTest, with init before each one and
// cleanup after it.
QTEST_MAIN(EditHistoryTest)
#include "edit_history_test.moc"
