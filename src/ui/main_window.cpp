#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <new>
#include <stdexcept>

#include "ui/compact_style.h"
#include "ui/wave_view.h"

namespace murmitron {
namespace {

constexpr int kWindowWidth = 650;
constexpr int kWindowHeight = 457;
constexpr int kWindowFontPoints = 8;
constexpr int kTransportFontPoints = 10;
const QString kProgramName = QStringLiteral("Murmitron");
const QString kAboutText = QStringLiteral("Murmitron version 0.1");
const QString kSampleFilter = QStringLiteral("Sample files (*.smp *.wav *.pcm);;All files (*)");
const QString kPresetFilter = QStringLiteral("Murmitron presets (*.mrp)");
const QString kAudioFilter = QStringLiteral(
    "Audio files (*.wav *.aif *.aiff *.flac *.ogg *.oga *.opus *.mp3 *.au *.caf *.w64);;"
    "All files (*)");

// Where a control sits in the window's client area.
struct Place {
  int X, Y, Width, Height;
};
void Put(QWidget* widget, const Place& place) {
  widget->setGeometry(place.X, place.Y, place.Width, place.Height);
}

// The row under the pages, left to right, at the places of the original layout. A caption wider
// than its place (fonts differ) widens it and moves the rest of the row along.
struct RowControl {
  const char* Name;
  Place Where;
};
constexpr RowControl kRenderRow[] = {
    {"AutoRegenerateCheckBox", {8, 289, 81, 17}}, {"RegenerateButton", {96, 289, 49, 17}},
    {"RenderingRadioButton", {152, 289, 73, 17}}, {"RenderProgressBar", {224, 290, 63, 17}},
    {"PeakCheckButton", {296, 289, 73, 17}},
};
constexpr ParamId kRenderRowParams[] = {ParamId::AutoRegenerateCheckBox,
                                        ParamId::RenderingRadioButton, ParamId::RenderProgressBar,
                                        ParamId::PeakCheckButton};
constexpr int kRowGap = 4;
constexpr Place kTabsPlace{8, 0, 625, 289};
constexpr Place kAboutLabelPlace{462, 288, 171, 13};
constexpr Place kWaveGroupPlace{8, 304, 569, 105};
constexpr int kTransportX = 584;
constexpr int kTransportY = 312;
constexpr int kTransportStep = 24;
constexpr int kTransportWidth = 49;
constexpr int kTransportHeight = 23;

// Inside the waveform group: the view on top, the view choices in one row below it.
constexpr int kWaveMargin = 8;
constexpr int kViewChoiceY = kWaveMargin + kWaveViewHeight + 2;
constexpr int kViewChoiceHeight = 17;

// The width a control needs to show its caption whole; 0 for one without a caption.
int CaptionWidth(const QWidget& widget) {
  constexpr int kPushButtonPadding = 12;
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    return button->fontMetrics().horizontalAdvance(button->text()) + kPushButtonPadding;
  }
  if (qobject_cast<const QAbstractButton*>(&widget) != nullptr) return widget.sizeHint().width();
  return 0;
}

CoreDevices WithWindow(CoreDevices devices, CoreWindow* window) {
  devices.Window = window;
  return devices;
}

}  // namespace

MainWindow::MainWindow(CoreDevices devices, QWidget* parent)
    : QMainWindow(parent),
      core_(WithWindow(devices, this)),
      widgets_(
          core_, [this](const std::function<void()>& call) { Guarded(call); }, this) {
  setObjectName(QStringLiteral("Murmitron1"));
  setWindowTitle(kProgramName);
  resize(kWindowWidth, kWindowHeight);
  QFont small = font();
  small.setPointSize(kWindowFontPoints);
  setFont(small);
  core_.Store().AddObserver([this](ParamId id) { OnStoreChange(id); });

  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildShell(client);
  BuildWaveGroup(client);
  BuildPages();
  BuildMenu();
  InstallSlotDrops();
  CompactStyle::Apply(this);
  PlaceRenderRow();
}

MainWindow::~MainWindow() {
  // Teardown stops playback while the widgets still exist to show it; the core's own
  // destructor then finds nothing left to do.
  Guarded([this] { core_.Shutdown(); });
  bound_ = false;
}

void MainWindow::Start() {
  Guarded([this] { core_.Start(); });
  FillDeviceLists();
  Guarded([this] { CreateDialogs(); });
}

void MainWindow::OpenPreset(const std::string& name) {
  Guarded([this, &name] {
    if (FileResult error = core_.OpenNamedPreset(name)) ShowError(error->Text);
  });
}

void MainWindow::Guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::bad_alloc&) {
    ShowError("Out of memory");
  } catch (const std::exception& error) {
    ShowError(error.what());
  }
}

void MainWindow::BuildShell(QWidget* client) {
  tabs_ = new QTabWidget(client);
  tabs_->setObjectName(QStringLiteral("TabControl1"));
  Put(tabs_, kTabsPlace);

  for (ParamId id : kRenderRowParams) widgets_.Create(id, client);
  auto* render = new QPushButton(QStringLiteral("Render"), client);
  render->setObjectName(QStringLiteral("RegenerateButton"));
  connect(render, &QPushButton::clicked, this, [this] { Guarded([this] { core_.RenderAll(); }); });

  auto* about = new QLabel(kAboutText, client);
  about->setObjectName(QStringLiteral("AboutLabel"));
  about->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Put(about, kAboutLabelPlace);

  struct Transport {
    const char* Name;
    const char* Caption;
    void (MurmitronCore::*Command)();
    bool ClosesWindow;  // "Exit": the window closes once playback has stopped
  };
  static constexpr Transport kTransport[] = {
      {"PlayButton", "Play", &MurmitronCore::Play, false},
      {"StopButton", "Stop", &MurmitronCore::Stop, false},
      {"ExitButton", "Exit", &MurmitronCore::Stop, true},
      {"SaveButton", "Save", &MurmitronCore::SaveSound, false},
  };
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSize(kTransportFontPoints);
  int y = kTransportY;
  for (const Transport& transport : kTransport) {
    auto* button = new QPushButton(QString::fromLatin1(transport.Caption), client);
    button->setObjectName(QString::fromLatin1(transport.Name));
    button->setFont(bold);
    Put(button, {kTransportX, y, kTransportWidth, kTransportHeight});
    y += kTransportStep;
    const auto command = transport.Command;
    const bool closes = transport.ClosesWindow;
    connect(button, &QPushButton::clicked, this, [this, command, closes] {
      Guarded([this, command] { (core_.*command)(); });
      if (closes) close();
    });
  }
}

void MainWindow::BuildWaveGroup(QWidget* client) {
  auto* group = new QGroupBox(client);
  group->setObjectName(QStringLiteral("WaveGraphicBox1"));
  Put(group, kWaveGroupPlace);
  waveView_ = new WaveView(core_, group);
  waveView_->setObjectName(QStringLiteral("WavePaintBox"));
  Put(waveView_, {kWaveMargin, kWaveMargin, kWaveViewWidth, kWaveViewHeight});

  // The choices keep their captions whole; the zoom bar takes the room they leave.
  auto* choices = new QWidget(group);
  Put(choices, {kWaveMargin, kViewChoiceY, kWaveViewWidth, kViewChoiceHeight});
  auto* row = new QHBoxLayout(choices);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  constexpr int kFill = 1;
  row->addWidget(widgets_.Create(ParamId::ViewTrackBar, choices), kFill);
  for (ParamId id = ParamId::DrawWaveRadioButton;
       Index(id) <= Index(ParamId::DrawSeqEnvRadioButton); id = Offset(id, 1)) {
    row->addWidget(widgets_.Create(id, choices));
  }
}

void MainWindow::PlaceRenderRow() {
  int right = 0;
  for (const RowControl& control : kRenderRow) {
    auto* widget = findChild<QWidget*>(QString::fromLatin1(control.Name));
    const int x = std::max(control.Where.X, right + kRowGap);
    const int width = std::max(control.Where.Width, CaptionWidth(*widget));
    Put(widget, {x, control.Where.Y, width, control.Where.Height});
    right = x + width;
  }
}

void MainWindow::FillDeviceLists() {
  const DeviceLists& lists = core_.Devices();
  const std::array<const std::vector<DeviceRow>*, 4> rows = {&lists.WaveOut, &lists.MidiOut,
                                                             &lists.WaveIn, &lists.MidiIn};
  for (size_t i = 0; i < rows.size(); ++i) {
    QListWidget* list = deviceLists_[i];
    const QSignalBlocker blocker(list);
    list->clear();
    for (const DeviceRow& row : *rows[i]) list->addItem(QString::fromStdString(row.Name));
    list->setCurrentRow(-1);
  }
}

void MainWindow::OnStoreChange(ParamId id) {
  if (!bound_) return;
  widgets_.Reflect(id);
}

void MainWindow::EnableCustomLength(bool enabled) {
  if (!bound_) return;
  if (QObject* bar = widgets_.Find(ParamId::SilenceLengthScrollBar)) {
    static_cast<QWidget*>(bar)->setEnabled(enabled);
  }
  if (QLabel* label = ValueLabel(LabelId::SilenceLengthLabel)) label->setEnabled(enabled);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Guarded([this] {
    if (core_.Playing()) core_.Stop();
  });
  event->accept();
}

// ---- CoreWindow ----

void MainWindow::DrawWave() {
  if (bound_) waveView_->update();
}

void MainWindow::LabelChanged(int32_t label) {
  if (!bound_) return;
  QLabel* widget = labels_[static_cast<size_t>(label)];
  if (widget == nullptr) return;
  widget->setText(QString::fromStdString(core_.Label(static_cast<LabelId>(label))));
  widget->repaint();
}

void MainWindow::ShowError(const std::string& text) {
  ShowErrorBox(QString::fromStdString(text) + QLatin1Char('.'), kProgramName);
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

bool MainWindow::RunFileDialog(FileDialogKind kind, std::string& fileName) {
  const QString start = QString::fromStdString(fileName);
  QString chosen;
  switch (kind) {
    case FileDialogKind::kOpenSample:
      chosen = QFileDialog::getOpenFileName(this, tr("Open sample"), start, kSampleFilter);
      break;
    case FileDialogKind::kOpenPreset:
      chosen = QFileDialog::getOpenFileName(this, tr("Open preset"), start, kPresetFilter);
      break;
    case FileDialogKind::kSavePreset:
      chosen = QFileDialog::getSaveFileName(this, tr("Save preset"), start, kPresetFilter);
      break;
    case FileDialogKind::kImportAudio:
      chosen = QFileDialog::getOpenFileName(this, tr("Import audio"), start, kAudioFilter);
      break;
  }
  if (chosen.isEmpty()) return false;
  fileName = chosen.toStdString();
  return true;
}

// Called on the MIDI thread: the keys are handled on this window's thread.
void MainWindow::WakeForMidi() {
  QMetaObject::invokeMethod(
      this, [this] { Guarded([this] { core_.ProcessMidiKeys(); }); }, Qt::QueuedConnection);
}

}  // namespace murmitron
