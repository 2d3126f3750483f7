// The ten tab pages, built from the page table, and the page parts the table does not describe:
// the two curve editors, the sequencer's steps and the device lists.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/envelope_graph_box.h"
#include "ui/main_window.h"

namespace murmitron {
namespace {

constexpr int32_t kStepCount = 16;
constexpr int32_t kStepColumns = 2;
constexpr int32_t kCellsPerStep = 4;  // number, note, "P", "S"
constexpr int32_t kDeviceListColumns = 2;
// The pages hold many controls on little room: tight grids.
constexpr int kGridSpacing = 2;
constexpr int kGridMargin = 4;

void Tighten(QGridLayout* grid) {
  grid->setSpacing(kGridSpacing);
  grid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
}

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct TransposeButton {
  const char* Name;
  const char* Caption;
  int32_t Semitones;
};
constexpr TransposeButton kTransposeButtons[] = {
    {"SequencerPlus1Button", "+1", 1},
    {"SequencerMinus1Button", "-1", -1},
    {"SequencerPlus12Button", "+12", 12},
    {"SequencerMinus12Button", "-12", -12},
};

struct DeviceList {
  const char* Title;
  const char* Name;
};
// In the order of the window's device list slots: wave out first.
constexpr DeviceList kDeviceLists[] = {
    {"Wave Out Devices", "WaveOutDevicesListBox"},
    {"Midi Out Devices", "MidiOutDevicesListBox"},
    {"Wave In Devices", "WaveInDevicesListBox"},
    {"Midi In Devices", "MidiInDevicesListBox"},
};

}  // namespace

void MainWindow::BuildPages() {
  for (const PageSpec& entry : Pages()) {
    // A page that holds more than the tab shows scrolls rather than squeezing its controls.
    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(BuildPage(entry));
    tabs_->addTab(scroll, FromView(entry.Title));
  }
  tabs_->setCurrentIndex(kStartPage);
}

QWidget* MainWindow::BuildPage(const PageSpec& entry) {
  auto* page = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
  // The page's own part takes the room the group boxes leave.
  constexpr int kFill = 1;
  if (entry.Extra != PageExtra::kNone) layout->addWidget(BuildPageExtra(entry.Extra, page), kFill);
  if (!entry.Groups.empty()) {
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < entry.Groups.size(); ++i) {
      const int columns = entry.GroupColumns;
      grid->addWidget(BuildGroup(entry.Groups[i], page), static_cast<int>(i) / columns,
                      static_cast<int>(i) % columns, Qt::AlignTop);
    }
    layout->addLayout(grid);
  }
  if (entry.Extra == PageExtra::kNone) layout->addStretch();
  return page;
}

QWidget* MainWindow::BuildGroup(const GroupSpec& entry, QWidget* parent) {
  auto* box = new QGroupBox(FromView(entry.Title), parent);
  auto* grid = new QGridLayout(box);
  Tighten(grid);
  int columns = 1;
  for (const PageRow& row : entry.Rows) columns = std::max(columns, static_cast<int>(row.size()));
  for (size_t r = 0; r < entry.Rows.size(); ++r) {
    const PageRow& row = entry.Rows[r];
    for (size_t c = 0; c < row.size(); ++c) {
      const PageItem& item = row[c];
      QWidget* widget = nullptr;
      switch (item.Kind) {
        case PageItem::Type::kParam:
          widget = widgets_.Create(static_cast<ParamId>(item.Id), box);
          break;
        case PageItem::Type::kLabel:
          widget = CreateLabel(static_cast<LabelId>(item.Id), box);
          break;
        case PageItem::Type::kText:
          widget = new QLabel(FromView(item.Text), box);
          break;
      }
      const bool last = c + 1 == row.size();
      grid->addWidget(widget, static_cast<int>(r), static_cast<int>(c), 1,
                      last ? columns - static_cast<int>(c) : 1);
    }
  }
  grid->setColumnStretch(columns - 1, 1);
  return box;
}

QLabel* MainWindow::CreateLabel(LabelId id, QWidget* parent) {
  const size_t index = static_cast<size_t>(id);
  auto* label = new QLabel(QString::fromStdString(core_.Label(id)), parent);
  label->setObjectName(FromView(kLabelInfo[index].Name));
  labels_[index] = label;
  return label;
}

QWidget* MainWindow::BuildPageExtra(PageExtra extra, QWidget* parent) {
  switch (extra) {
    case PageExtra::kWaveformEditor: {
      auto* editor = new EnvelopeGraphBox(core_.WaveFormCurve, parent);
      editor->setObjectName(QStringLiteral("WaveFormGraphBox"));
      return editor;
    }
    case PageExtra::kEnvelopeEditor: {
      auto* editor = new EnvelopeGraphBox(core_.EnvelopeCurve, parent);
      editor->setObjectName(QStringLiteral("EnvelopeGraphBox"));
      return editor;
    }
    case PageExtra::kSequencerSteps:
      return BuildSequencerSteps(parent);
    case PageExtra::kDeviceLists:
      return BuildDeviceLists(parent);
    case PageExtra::kNone:
      break;
  }
  return new QWidget(parent);
}

QWidget* MainWindow::BuildSequencerSteps(QWidget* parent) {
  auto* box = new QGroupBox(QStringLiteral("Sequencer"), parent);
  box->setObjectName(QStringLiteral("SequencerGroupBox"));
  auto* grid = new QGridLayout(box);
  Tighten(grid);
  const int32_t perColumn = kStepCount / kStepColumns;
  for (int32_t step = 0; step < kStepCount; ++step) {
    const int row = step % perColumn;
    const int column = (step / perColumn) * kCellsPerStep;
    grid->addWidget(new QLabel(QString::number(step + 1), box), row, column);
    grid->addWidget(widgets_.Create(Offset(ParamId::Note1ComboBox, step), box), row, column + 1);
    grid->addWidget(widgets_.Create(Offset(ParamId::Note1PortamentoCheckBox, step), box), row,
                    column + 2);
    grid->addWidget(widgets_.Create(Offset(ParamId::Note1SustainCheckBox, step), box), row,
                    column + 3);
  }

  auto* commands = new QHBoxLayout;
  commands->addWidget(widgets_.Create(ParamId::Pattern1RadioButton, box));
  commands->addWidget(widgets_.Create(ParamId::Pattern2RadioButton, box));
  for (const TransposeButton& entry : kTransposeButtons) {
    auto* button = new QPushButton(QString::fromLatin1(entry.Caption), box);
    button->setObjectName(QString::fromLatin1(entry.Name));
    const int32_t semitones = entry.Semitones;
    connect(button, &QPushButton::clicked, this,
            [this, semitones] { Guarded([this, semitones] { core_.Transpose(semitones); }); });
    commands->addWidget(button);
  }
  auto* toGraph = new QPushButton(QStringLiteral("ToGraph"), box);
  toGraph->setObjectName(QStringLiteral("ToGraphButton"));
  connect(toGraph, &QPushButton::clicked, this,
          [this] { Guarded([this] { core_.ToGraphButtonClick(); }); });
  commands->addWidget(toGraph);
  commands->addStretch();
  grid->addLayout(commands, perColumn, 0, 1, kStepColumns * kCellsPerStep);
  return box;
}

QWidget* MainWindow::BuildDeviceLists(QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* grid = new QGridLayout(holder);
  grid->setContentsMargins(0, 0, 0, 0);
  for (size_t i = 0; i < kDeviceListCount; ++i) {
    auto* box = new QGroupBox(QString::fromLatin1(kDeviceLists[i].Title), holder);
    auto* list = new QListWidget(box);
    list->setObjectName(QString::fromLatin1(kDeviceLists[i].Name));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list);
    deviceLists_[i] = list;
    grid->addWidget(box, static_cast<int>(i) / kDeviceListColumns,
                    static_cast<int>(i) % kDeviceListColumns);
  }
  // Only the wave-out choice is used, by playback.
  connect(deviceLists_[0], &QListWidget::currentRowChanged, this,
          [this](int row) { core_.SelectedWaveOutRow = row; });
  auto* caution =
      new QLabel(QStringLiteral("Caution: Only selection of wave out device is used."), holder);
  caution->setObjectName(QStringLiteral("CautionLabel"));
  grid->addWidget(caution, grid->rowCount(), 0, 1, kDeviceListColumns);
  return holder;
}

}  // namespace murmitron
