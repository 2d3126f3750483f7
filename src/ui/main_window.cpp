#include "ui/main_window.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/bar_values.h"
#include "ui/audio_file_dialogs.h"
#include "ui/bar_editing.h"
#include "ui/compact_style.h"
#include "ui/preset_browser_dock.h"
#include "ui/qt_text.h"
#include "ui/render_row.h"
#include "ui/sample_pictures.h"
#include "ui/sound_views.h"
#include "ui/value_label.h"

namespace murmitron {
namespace {

constexpr int kWindowWidth = 650;
constexpr int kWindowHeight = 457;
constexpr int kWindowFontPoints = 8;
constexpr int kTransportFontPoints = 10;

// The window's parts stand in layouts, so that the pages and the waveform view grow with the
// window. The sizes below are those of the start size; a control whose caption needs more room
// gets it.
constexpr int kEdge = 8;      // left and right of the pages and of the waveform group
constexpr int kBlockGap = 2;  // between the pages, the render row and the waveform group
constexpr int kTrackBarWidth = 89;
constexpr int kTransportWidth = 49;
constexpr int kTransportHeight = 23;
constexpr int kTransportGap = 1;
constexpr int kTransportGapLeft = 5;  // between the waveform group and the transport buttons
constexpr int kWaveMargin = 8;

// The transport buttons, top to bottom.
struct TransportButton {
  const char* Name;
  const char* Caption;
  void (*Command)(MainWindow&);
};
constexpr TransportButton kTransport[] = {
    {"PlayButton", "Play",
     [](MainWindow& window) { window.Guarded([&] { window.Core().Play(); }); }},
    {"StopButton", "Stop",
     [](MainWindow& window) { window.Guarded([&] { window.Core().Stop(); }); }},
    // Closing stops playback, once the user has not cancelled.
    {"ExitButton", "Exit", [](MainWindow& window) { window.close(); }},
    {"SaveButton", "Save",
     [](MainWindow& window) { window.Guarded([&] { window.Core().SaveSound(); }); }},
};

CoreDevices WithWindow(CoreDevices devices, CoreWindow* window) {
  devices.Window = window;
  return devices;
}

}  // namespace

MainWindow::MainWindow(CoreDevices devices, QWidget* parent)
    : QMainWindow(parent),
      core_(WithWindow(devices, this)),
      binding_(core_, *this, [this](const std::function<void()>& call) { Reporting(call); }),
      widgets_(
          core_, [this](const std::function<void()>& call) { Guarded(call); },
          [this](const std::function<void()>& change) { GuardedLater(change); }, this),
      pages_(
          core_, widgets_,
          [this](const std::function<void()>& call, const StepName& step) { Guarded(call, step); },
          *this),
      keys_(core_, *this, [this](const std::string& path) { OpenPreset(path); }),
      menu_(*this, widgets_, keys_, [this](const QString& text) { ShowStatus(text); }) {
  setObjectName(QStringLiteral("Murmitron1"));
  resize(kWindowWidth, kWindowHeight);
  QFont small = font();
  small.setPointSize(kWindowFontPoints);
  setFont(small);
  core_.Store().AddObserver([this](ParamId id) { OnStoreChange(id); });
  core_.ListenToStatus([this](ParamId id) { OnStoreChange(id); });

  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildShell(client);
  pages_.Build(tabs_);
  menu_.Build();
  pages_.InstallSlotDrops([this](int32_t slot, const QString& path) {
    Guarded([this, slot, &path] { files_.DropFileOnSlot(slot, path.toStdString()); },
            {tr("Drop on sample %1").arg(slot + 1), StepName::Kind::kCommand});
  });
  InstallSamplePictures(core_, *soundViews_, this);
  keys_.InstallPresetDrops();
  InstallBarEditing();
  CompactStyle::Apply(this);
  // Everything shows at the start size; the window grows from there, never shrinks below it.
  setMinimumSize(minimumSizeHint().expandedTo(QSize(kWindowWidth, kWindowHeight)));
  InstallPresetBrowser(*this);
}

MainWindow::~MainWindow() {
  // Teardown stops playback while the widgets still exist to show it; the core's own
  // destructor then finds nothing left to do.
  Reporting([this] { core_.Shutdown(); });
  bound_ = false;
}

void MainWindow::Start() {
  Guarded([this] { core_.Start(); });
  History().Restart();
  renderRow_->ShowStanding();
  pages_.FillDeviceLists();
  Guarded([this] { menu_.CreateDialogs(); });
}

void MainWindow::OpenPreset(const std::string& name) {
  if (!MaySetSettingsAside()) return;
  Guarded(
      [this, &name] {
        if (FileResult error = files_.OpenNamedPreset(name)) ShowFileError(error->Text, name);
      },
      {tr("Open preset"), StepName::Kind::kCommand});
}

void MainWindow::Reporting(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::bad_alloc&) {
    ShowError("Out of memory");
  } catch (const std::exception& error) {
    ShowError(error.what());
  }
}

void MainWindow::BuildShell(QWidget* client) {
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(kEdge, 0, kEdge, kEdge);
  column->setSpacing(kBlockGap);
  tabs_ = new QTabWidget(client);
  tabs_->setObjectName(QStringLiteral("TabControl1"));
  column->addWidget(tabs_, 1);

  renderRow_ = new RenderRow(
      widgets_, client, [this] { Guarded([this] { core_.RenderAll(); }); },
      [this] { return QString::fromStdString(PlaybackRateNote(core_.PlaybackRate())); });
  column->addLayout(renderRow_->Layout());

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(kTransportGapLeft);
  bottom->addWidget(BuildWaveGroup(client), 1);
  bottom->addLayout(BuildTransport(client));
  column->addLayout(bottom);
}

QLayout* MainWindow::BuildTransport(QWidget* client) {
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSize(kTransportFontPoints);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(kTransportGap);
  buttons->setContentsMargins(0, kWaveMargin, 0, 0);
  for (const TransportButton& transport : kTransport) {
    auto* button = new QPushButton(QString::fromLatin1(transport.Caption), client);
    button->setObjectName(QString::fromLatin1(transport.Name));
    button->setFont(bold);
    button->setFixedSize(std::max(kTransportWidth, CaptionWidth(*button)), kTransportHeight);
    const auto command = transport.Command;
    connect(button, &QPushButton::clicked, this, [this, command] { command(*this); });
    buttons->addWidget(button);
  }
  buttons->addStretch();
  return buttons;
}

void MainWindow::ShowStatus(const QString& text) { renderRow_->ShowMessage(text); }

void MainWindow::InstallBarEditing() {
  barEditing_ = new BarEditing(
      core_,
      [this](ParamId id, int32_t position, const QString& step) {
        Guarded([this, id, position] { core_.Store().UserSet(id, position); },
                {step, StepName::Kind::kCommand});
        widgets_.Reflect(id);
      },
      [this](const QString& text) { ShowStatus(text); }, this);
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    auto* widget = qobject_cast<QWidget*>(widgets_.Find(id));
    if (widget == nullptr) continue;
    // A screen reader says what a control sets; a button says its caption itself.
    if (qobject_cast<QAbstractButton*>(widget) == nullptr) {
      widget->setAccessibleName(QString::fromStdString(std::string(TitleOf(id))));
    }
    if (auto* bar = qobject_cast<QAbstractSlider*>(widget)) {
      const std::optional<LabelId> label = BarLabel(id);
      barEditing_->Watch(id, bar, label ? ValueLabel(*label) : nullptr);
    }
  }
}

void MainWindow::PresetNamed(const std::string& path) { binding_.PresetNamed(path); }

void MainWindow::PresetFileUsed(const std::string& path) { keys_.PresetFileUsed(path); }

bool MainWindow::MaySetSettingsAside() {
  if (binding_.Saved()) return true;
  const QMessageBox::StandardButton answer = AskQuestion(
      tr("Save changes to %1?").arg(binding_.ShownPresetName()),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Discard) return true;
  if (answer != QMessageBox::Save) return false;
  SaveSettings();
  return binding_.Saved();
}

void MainWindow::SaveSettings() {
  if (PresetPath().empty()) {
    Guarded([this] { files_.SavePreset(); });
    return;
  }
  // The preset the settings came from is the file the user means: no question about it.
  const std::string name = PresetPath();
  Guarded([this, &name] {
    if (FileResult error = core_.SavePreset(name)) {
      ShowFileError(error->Text, name);
      return;
    }
    PresetFileUsed(name);
    PresetNamed(name);
  });
}

bool MainWindow::ConfirmReplace(const std::string& file) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(file));
  return AskQuestion(tr("%1 already exists.\nDo you want to replace it?").arg(name),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton MainWindow::AskQuestion(const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton byDefault) {
  return QMessageBox::question(this, kProgramName, text, buttons, byDefault);
}

QWidget* MainWindow::BuildWaveGroup(QWidget* client) {
  auto* group = new QGroupBox(client);
  group->setObjectName(QStringLiteral("WaveGraphicBox1"));
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(kWaveMargin, 0, kWaveMargin, kWaveMargin);
  column->setSpacing(0);

  // The zoom bar and the view choices above the view; the choices keep their captions whole.
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  QWidget* trackBar = widgets_.Create(ParamId::ViewTrackBar, group);
  trackBar->setMinimumWidth(kTrackBarWidth);
  row->addWidget(trackBar, 1);
  for (ParamId id = ParamId::DrawWaveRadioButton;
       Index(id) <= Index(ParamId::DrawSeqEnvRadioButton); id = Offset(id, 1)) {
    row->addWidget(widgets_.Create(id, group));
  }
  column->addLayout(row);
  soundViews_ = new SoundViews(core_, group);
  soundViews_->ShareHeightOf(this, kWindowHeight);
  column->addWidget(soundViews_, 1);
  return group;
}

void MainWindow::OnStoreChange(ParamId id) {
  if (!bound_) return;
  widgets_.Reflect(id);
  if (barEditing_ != nullptr) barEditing_->ShowValue(id);
  if (id == ParamId::FrequencyBar && renderRow_ != nullptr) renderRow_->StandingChanged();
}

void MainWindow::EnableCustomLength(bool enabled) {
  if (!bound_) return;
  if (QObject* bar = widgets_.Find(ParamId::SilenceLengthScrollBar)) {
    static_cast<QWidget*>(bar)->setEnabled(enabled);
  }
  if (QLabel* label = ValueLabel(LabelId::SilenceLengthLabel)) label->setEnabled(enabled);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!MaySetSettingsAside()) {
    event->ignore();
    return;
  }
  Guarded([this] {
    if (core_.Playing()) core_.Stop();
  });
  event->accept();
}

// ---- CoreWindow ----

void MainWindow::DrawWave() {
  if (bound_) soundViews_->SoundDrawn();
}

void MainWindow::LabelChanged(int32_t label) {
  if (!bound_) return;
  QLabel* widget = ValueLabel(static_cast<LabelId>(label));
  if (widget == nullptr) return;
  widget->setText(QString::fromStdString(core_.Label(static_cast<LabelId>(label))));
  widget->repaint();
}

void MainWindow::ShowError(const std::string& text) {
  ShowErrorBox(QString::fromStdString(text) + QLatin1Char('.'), kProgramName);
}

// The text as specified on the first line; the file it is about on the second.
void MainWindow::ShowFileError(const std::string& text, const std::string& file) {
  QString message = QString::fromStdString(text) + QLatin1Char('.');
  if (!file.empty()) message += QLatin1Char('\n') + QString::fromStdString(file);
  ShowErrorBox(message, kProgramName);
}

void MainWindow::SoundSaved(const std::string& name) {
  if (bound_) ShowStatus(tr("Saved %1").arg(QString::fromStdString(name)));
}

void MainWindow::ShowMessage(const std::string& text, const std::string& caption) {
  ShowErrorBox(QString::fromStdString(text), QString::fromStdString(caption));
}

void MainWindow::ShowErrorBox(const QString& text, const QString& caption) {
  if (errorSink_) {
    errorSink_(text);
    return;
  }
  QMessageBox::critical(this, caption, text);
}

void MainWindow::ShowNote(const std::string& text) {
  if (bound_) ShowStatus(QString::fromStdString(text));
}

// ---- FileQuestions ----

bool MainWindow::RunFileDialog(FileDialogKind kind, std::string& fileName) {
  return AskForFile(this, kind, fileName);
}

bool MainWindow::RunExportDialog(std::string& fileName, int32_t& filter) {
  // The files' tags call the sound after its preset; an untitled one has no title.
  const QString title =
      PresetPath().empty() ? QString() : QFileInfo(binding_.ShownPresetName()).completeBaseName();
  return AskForExport(this, core_, title, fileName, filter);
}

// Called on the MIDI thread: the keys are handled on this window's thread.
void MainWindow::WakeForMidi() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        GuardedLater([this] { core_.ProcessMidiKeys(); },
                     {tr("Play notes"), StepName::Kind::kNotes});
      },
      Qt::QueuedConnection);
}

void MainWindow::RenderPending() {
  QMetaObject::invokeMethod(this, &MainWindow::RenderWhenInputHandled, Qt::QueuedConnection);
}

// Input that arrived while the last render ran (more key repeats, more MIDI keys) is handled
// first: each of its changes then joins the render that is waiting instead of queueing its own.
void MainWindow::RenderWhenInputHandled() {
  if (!bound_ || !core_.RenderIsPending()) return;
  QCoreApplication::processEvents();
  Guarded([] {});
}

}  // namespace murmitron
