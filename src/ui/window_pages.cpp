#include "ui/window_pages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/control_actions.h"
#include "ui/envelope_graph_box.h"
#include "ui/qt_text.h"
#include "ui/slot_drop_target.h"
#include "ui/value_label.h"

namespace murmitron {
namespace {

constexpr int32_t kStepCount = 16;
constexpr int32_t kStepColumns = 2;
constexpr int32_t kCellsPerStep = 4;  // number, note, "P", "S"
constexpr int32_t kDeviceListColumns = 2;
// The pages hold many controls on little room: tight grids.
constexpr int kGridSpacing = 2;
constexpr int kGridMargin = 2;

bool OnlyBoxes(const PageRow& row) {
  return std::all_of(row.begin(), row.end(), [](const PageItem& item) {
    if (item.Kind != PageItem::Type::kParam) return false;
    const ParamKind kind = Info(static_cast<ParamId>(item.Id)).Kind;
    return kind == ParamKind::kCheckBox || kind == ParamKind::kRadioButton;
  });
}

// A push button as narrow as its caption allows, rather than the style's usual button width.
void FitToCaption(QPushButton* button) {
  constexpr int kCaptionPadding = 12;
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + kCaptionPadding);
}

// The widest row of the run of box-only rows that starts at row first.
int BoxRunColumns(const std::vector<PageRow>& rows, size_t first) {
  int columns = 0;
  for (size_t r = first; r < rows.size() && OnlyBoxes(rows[r]); ++r) {
    columns = std::max(columns, static_cast<int>(rows[r].size()));
  }
  return columns;
}

void Tighten(QGridLayout* grid) {
  grid->setSpacing(kGridSpacing);
  grid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
}

// The sequencer's buttons under the steps; what each does is the core's command of that name.
struct StepButton {
  const char* Name;
  const char* Caption;
  const char* Step;  // what "Undo" names
};
constexpr StepButton kStepButtons[] = {
    {"SequencerPlus1Button", "+1", "Transpose +1"},
    {"SequencerMinus1Button", "-1", "Transpose -1"},
    {"SequencerPlus12Button", "+12", "Transpose +12"},
    {"SequencerMinus12Button", "-12", "Transpose -12"},
    {"ToGraphButton", "ToGraph", "ToGraph"},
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

// Around a slot's check box and name, the area a drop lands on that slot.
constexpr int kSlotAreaMargin = 6;

constexpr std::array<ParamId, kSampleSlotCount> kSlotBoxes = {ParamId::Sample1CheckBox,
                                                              ParamId::Sample2CheckBox};
constexpr std::array<LabelId, kSampleSlotCount> kSlotNames = {LabelId::Sample1Name,
                                                              LabelId::Sample2Name};

}  // namespace

WindowPages::WindowPages(MurmitronCore& core, ParamWidgets& widgets, StepGuard guard,
                         QObject& context)
    : core_(core), widgets_(widgets), guard_(std::move(guard)), context_(context) {}

void WindowPages::Build(QTabWidget* tabs) {
  tabs_ = tabs;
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

QWidget* WindowPages::BuildPage(const PageSpec& entry) {
  auto* page = new QWidget(tabs_);
  // The page's own part stands left of the group boxes, which share the room it leaves.
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
  layout->setSpacing(kGridSpacing);
  constexpr int kFill = 1;
  const bool hasGroups = !entry.Top.empty() || !entry.Columns.empty();
  if (entry.Extra != PageExtra::kNone) {
    layout->addWidget(BuildPageExtra(entry.Extra, page), hasGroups ? 0 : kFill);
  }
  if (!hasGroups) return page;
  auto* groups = new QVBoxLayout;
  groups->setSpacing(kGridSpacing);
  for (const GroupSpec& group : entry.Top) groups->addWidget(BuildGroup(group, page));
  auto* columns = new QHBoxLayout;
  columns->setSpacing(kGridSpacing);
  for (const GroupColumn& column : entry.Columns) {
    auto* stack = new QVBoxLayout;
    stack->setSpacing(kGridSpacing);
    // The last group of a column takes the height left, so that the columns end together.
    for (size_t i = 0; i < column.size(); ++i) {
      stack->addWidget(BuildGroup(column[i], page), i + 1 == column.size() ? kFill : 0);
    }
    columns->addLayout(stack, kFill);
  }
  groups->addLayout(columns, kFill);
  layout->addLayout(groups, kFill);
  return page;
}

QWidget* WindowPages::BuildItem(const PageItem& item, QWidget* parent) {
  switch (item.Kind) {
    case PageItem::Type::kParam:
      return widgets_.Create(static_cast<ParamId>(item.Id), parent);
    case PageItem::Type::kLabel:
      return CreateLabel(static_cast<LabelId>(item.Id), parent);
    case PageItem::Type::kText:
      break;
  }
  if (item.Text.empty()) return nullptr;  // an empty cell
  auto* caption = new QLabel(FromView(item.Text), parent);
  if (!item.Name.empty()) caption->setObjectName(FromView(item.Name));
  return caption;
}

QWidget* WindowPages::BuildGroup(const GroupSpec& entry, QWidget* parent) {
  auto* box = new QGroupBox(FromView(entry.Title), parent);
  auto* grid = new QGridLayout(box);
  Tighten(grid);
  int columns = 1;
  for (const PageRow& row : entry.Rows) {
    columns = std::max(
        columns, static_cast<int>(std::count_if(row.begin(), row.end(), [](const PageItem& item) {
          return item.Where == PageItem::Place::kCell;
        })));
  }
  constexpr int kControlsColumn = 1;  // where the controls beside labels start
  bool rowGrows = false;              // a row of upright bars takes the spare height
  std::optional<int> barColumn;       // a bar's column in a row that goes on after it
  int gridRow = 0;
  QGridLayout* boxes = nullptr;  // the run of box-only rows being filled, if any
  int boxColumns = 0;
  int boxRow = 0;
  for (size_t r = 0; r < entry.Rows.size(); ++r) {
    const PageRow& row = entry.Rows[r];
    if (OnlyBoxes(row)) {
      if (boxes == nullptr) {
        boxes = new QGridLayout;
        boxes->setHorizontalSpacing(kGridSpacing);
        boxes->setVerticalSpacing(0);
        grid->addLayout(boxes, gridRow++, 0, 1, columns);
        boxColumns = BoxRunColumns(entry.Rows, r);
        boxes->setColumnStretch(boxColumns, 1);
        boxRow = 0;
      }
      // A short row's last box takes the rest of the run's width rather than widening a column.
      for (size_t c = 0; c < row.size(); ++c) {
        const bool last = c + 1 == row.size();
        boxes->addWidget(BuildItem(row[c], box), boxRow, static_cast<int>(c), 1,
                         last ? boxColumns - static_cast<int>(c) : 1);
      }
      ++boxRow;
      continue;
    }
    boxes = nullptr;
    if (entry.LabelsAbove && row.size() == 2 && row[0].Kind != PageItem::Type::kParam) {
      grid->addWidget(BuildItem(row[0], box), gridRow++, 0, 1, columns);
      grid->addWidget(BuildItem(row[1], box), gridRow++, 0, 1, columns);
      continue;
    }
    int column = 0;
    for (size_t c = 0; c < row.size(); ++c) {
      QWidget* widget = BuildItem(row[c], box);
      if (row[c].Where != PageItem::Place::kCell) {
        const Qt::Alignment side =
            row[c].Where == PageItem::Place::kLeftEnd ? Qt::AlignLeft : Qt::AlignRight;
        grid->addWidget(widget, gridRow, kControlsColumn, 1, columns - kControlsColumn, side);
        continue;
      }
      const bool last = c + 1 == row.size();
      if (const auto* bar = qobject_cast<const QScrollBar*>(widget);
          bar != nullptr && bar->orientation() == Qt::Horizontal && !last) {
        barColumn = column;
      }
      if (widget != nullptr) {
        // A drop-down list keeps its own width rather than stretching across the group.
        const Qt::Alignment align =
            qobject_cast<QComboBox*>(widget) != nullptr ? Qt::AlignLeft : Qt::Alignment();
        grid->addWidget(widget, gridRow, column, 1, last ? columns - column : 1, align);

        if (const auto* bar = qobject_cast<const QScrollBar*>(widget);
            bar != nullptr && bar->orientation() == Qt::Vertical) {
          grid->setRowStretch(gridRow, 1);
          rowGrows = true;
        }
      }
      ++column;
    }
    ++gridRow;
  }
  if (!rowGrows) grid->setRowStretch(gridRow, 1);  // the spare height below the rows
  // The spare width goes to the bars: to the last column, or to the one a bar stands in when a
  // box follows it in its row.
  grid->setColumnStretch(barColumn.value_or(columns - 1), 1);
  return box;
}

QLabel* WindowPages::CreateLabel(LabelId id, QWidget* parent) {
  const size_t index = static_cast<size_t>(id);
  const QString text = QString::fromStdString(core_.Label(id));
  // A value label keeps the width of its widest value; a file name takes the room it is given.
  QLabel* label =
      LabelControl(id) ? new SteadyValueLabel(id, text, parent) : new QLabel(text, parent);
  label->setObjectName(FromView(kLabelInfo[index].Name));
  labels_[index] = label;
  return label;
}

QWidget* WindowPages::BuildPageExtra(PageExtra extra, QWidget* parent) {
  switch (extra) {
    case PageExtra::kWaveformEditor:
      return BuildCurveEditor(CurveId::kWaveForm, QStringLiteral("WaveFormGraphBox"), parent);
    case PageExtra::kEnvelopeEditor:
      return BuildCurveEditor(CurveId::kEnvelope, QStringLiteral("EnvelopeGraphBox"), parent);
    case PageExtra::kSequencerSteps:
      return BuildSequencerSteps(parent);
    case PageExtra::kDeviceLists:
      return BuildDeviceLists(parent);
    case PageExtra::kNone:
      break;
  }
  return new QWidget(parent);
}

// A stroke renders when the mouse button is released, as every other change does.
QWidget* WindowPages::BuildCurveEditor(CurveId curve, const QString& name, QWidget* parent) {
  auto* editor = new EnvelopeGraphBox(core_.EditCurve(curve), parent);
  editor->setObjectName(name);
  QObject::connect(editor, &EnvelopeGraphBox::CurveDrawn, &context_, [this] {
    guard_([this] { core_.FinishCurveStroke(); },
           {QObject::tr("Draw curve"), StepName::Kind::kCommand});
  });
  // Reset, Invert and Reverse change the curve without a render; each is a step of its own.
  QObject::connect(editor, &EnvelopeGraphBox::CurveEdited, &context_, [this](const QString& what) {
    guard_([] {}, {what, StepName::Kind::kCommand});
  });
  return editor;
}

QWidget* WindowPages::BuildSequencerSteps(QWidget* parent) {
  auto* box = new QGroupBox(QStringLiteral("Sequencer"), parent);
  box->setObjectName(QStringLiteral("SequencerGroupBox"));
  // The steps keep to their own width; the sequencer's other groups take the rest.
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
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
  for (const StepButton& entry : kStepButtons) {
    auto* button = new QPushButton(QString::fromLatin1(entry.Caption), box);
    button->setObjectName(QString::fromLatin1(entry.Name));
    FitToCaption(button);
    // A name the core does not know is a mistake in the table above: the window refuses to come
    // up rather than show a button that does nothing.
    const std::optional<ControlAction> press = ReadPressAction(entry.Name).Action;
    if (!press) qFatal("no command for the button %s", entry.Name);
    QObject::connect(button, &QPushButton::clicked, &context_,
                     [this, action = *press, step = entry.Step] {
                       guard_([this, &action] { PerformAction(core_, action); },
                              {QString::fromLatin1(step), StepName::Kind::kCommand});
                     });
    commands->addWidget(button);
  }
  commands->addStretch();
  grid->addLayout(commands, perColumn, 0, 1, kStepColumns * kCellsPerStep);
  return box;
}

QWidget* WindowPages::BuildDeviceLists(QWidget* parent) {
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
  QObject::connect(deviceLists_[0], &QListWidget::currentRowChanged, &context_,
                   [this](int row) { core_.SelectWaveOutRow(row); });
  auto* caution =
      new QLabel(QStringLiteral("Caution: Only selection of wave out device is used."), holder);
  caution->setObjectName(QStringLiteral("CautionLabel"));
  grid->addWidget(caution, grid->rowCount(), 0, 1, kDeviceListColumns);
  return holder;
}

void WindowPages::FillDeviceLists() {
  const DeviceLists& lists = core_.Devices();
  const std::array<const std::vector<DeviceRow>*, kDeviceListCount> rows = {
      &lists.WaveOut, &lists.MidiOut, &lists.WaveIn, &lists.MidiIn};
  for (size_t i = 0; i < rows.size(); ++i) {
    QListWidget* list = deviceLists_[i];
    const QSignalBlocker blocker(list);
    list->clear();
    for (const DeviceRow& row : *rows[i]) list->addItem(QString::fromStdString(row.Name));
    list->setCurrentRow(-1);
  }
}

PageSettings WindowPages::ShownPageSettings() const {
  PageSettings settings;
  const QWidget* page = tabs_->currentWidget();
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto* widget = qobject_cast<const QWidget*>(widgets_.Find(static_cast<ParamId>(i)));
    if (widget != nullptr && page->isAncestorOf(widget))
      settings.Controls.push_back(static_cast<ParamId>(i));
  }
  for (const auto& [name, curve] : {std::pair{"WaveFormGraphBox", CurveId::kWaveForm},
                                    std::pair{"EnvelopeGraphBox", CurveId::kEnvelope}}) {
    if (page->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr) settings.Curve = curve;
  }
  return settings;
}

void WindowPages::InstallSlotDrops(SlotDrop drop) {
  auto* firstBox = qobject_cast<QWidget*>(widgets_.Find(kSlotBoxes[kSlot1]));
  QWidget* page = nullptr;
  for (int i = 0; firstBox != nullptr && i < tabs_->count(); ++i) {
    if (tabs_->widget(i)->isAncestorOf(firstBox)) page = tabs_->widget(i);
  }
  // A page scrolls its content: the drops land on the content itself.
  if (auto* area = qobject_cast<QScrollArea*>(page); area != nullptr && area->widget() != nullptr) {
    page = area->widget();
  }
  if (page == nullptr) return;
  std::array<std::vector<QWidget*>, kSampleSlotCount> areas;
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    auto* box = qobject_cast<QWidget*>(widgets_.Find(kSlotBoxes[slot]));
    QWidget* name = ValueLabel(kSlotNames[slot]);
    areas[slot] = {box, name};
  }
  new SlotDropTarget(page, areas, kSlotAreaMargin, std::move(drop));
}

}  // namespace murmitron
