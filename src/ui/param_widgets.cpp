#include "ui/param_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QPalette>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/qt_text.h"

namespace murmitron {
namespace {

const QColor kLampOnColour(255, 0, 0);
const QColor kLampOffColour(96, 96, 96);
// A modulation list shows its ten sources in one row, a line high.
constexpr int kModulationListHeight = 18;
constexpr int kModulationItemPadding = 7;
// Sixteen harmonics stand side by side in a narrow column, tall enough to compare their levels.
constexpr int kHarmonicBarWidth = 12;
constexpr int kHarmonicBarHeight = 64;
// A bar long enough to set its range by pointer.
constexpr int kBarLength = 100;
// Drop-down lists show this many items at a time (the note lists hold 74).
constexpr int kVisibleItems = 13;

bool IsHarmonic(ParamId id) {
  return Index(id) >= Index(ParamId::Harmonic1Bar) && Index(id) <= Index(ParamId::Harmonic16Bar);
}

// A modulation list's selection as a set of bits, one per source in item order.
int32_t SelectedBits(const QListWidget& list) {
  int32_t bits = 0;
  for (int row = 0; row < list.count(); ++row) {
    if (list.item(row)->isSelected()) bits |= 1 << row;
  }
  return bits;
}

}  // namespace

ParamWidgets::ParamWidgets(MurmitronCore& core, Guard guard, Guard guardLater, QObject* parent)
    : QObject(parent), core_(core), guard_(std::move(guard)), guardLater_(std::move(guardLater)) {}

QWidget* ParamWidgets::Create(ParamId id, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (Info(id).Kind) {
    case ParamKind::kScrollBar:
      widget = CreateScrollBar(id, parent);
      break;
    case ParamKind::kCheckBox:
    case ParamKind::kRadioButton:
      widget = CreateButton(id, parent);
      break;
    case ParamKind::kComboBox:
      widget = CreateComboBox(id, parent);
      break;
    case ParamKind::kModList:
      widget = CreateModulationList(id, parent);
      break;
    case ParamKind::kProgressBar:
      widget = CreateProgressBar(id, parent);
      break;
    case ParamKind::kMenuMark:
      return nullptr;
  }
  widget->setObjectName(FromView(Info(id).Name));
  objects_[static_cast<size_t>(Index(id))] = widget;
  Reflect(id);
  return widget;
}

void ParamWidgets::BindAction(ParamId id, QAction* action) {
  action->setObjectName(FromView(Info(id).Name));
  action->setCheckable(true);
  objects_[static_cast<size_t>(Index(id))] = action;
  Reflect(id);
}

QWidget* ParamWidgets::CreateScrollBar(ParamId id, QWidget* parent) {
  const ParamInfo& info = Info(id);
  QAbstractSlider* bar = nullptr;
  if (id == ParamId::ViewTrackBar) {
    // The waveform view's zoom position is a track bar with a tick every page step.
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(info.PageStep);
    bar = slider;
  } else {
    // Vertical bars keep their minimum at the top, as the harmonics' levels are drawn.
    bar = new QScrollBar(IsHarmonic(id) ? Qt::Vertical : Qt::Horizontal, parent);
    if (IsHarmonic(id)) {
      bar->setFixedWidth(kHarmonicBarWidth);
      bar->setMinimumHeight(kHarmonicBarHeight);
      bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
      bar->setMinimumWidth(kBarLength);
      // The arrow keys move the thumb the way they point (a scroll bar turns Left and Right
      // round by default; Up and Down already go the way they point).
      bar->setInvertedControls(false);
    }
  }
  bar->setRange(info.Min, info.Max);
  bar->setPageStep(info.PageStep);
  bar->setFocusPolicy(Qt::StrongFocus);
  connect(bar, &QAbstractSlider::valueChanged, this,
          [this, id](int value) { UserChange(id, value); });
  if (id == ParamId::SineGeneratorFrequencyBar) bar->installEventFilter(this);
  return bar;
}

QWidget* ParamWidgets::CreateButton(ParamId id, QWidget* parent) {
  const ParamInfo& info = Info(id);
  QAbstractButton* button = nullptr;
  if (info.Kind == ParamKind::kRadioButton) {
    // The store keeps each group exclusive; Qt's own exclusivity would refuse to show a group
    // with no button checked, which the store allows.
    auto* radio = new QRadioButton(FromView(info.Caption), parent);
    radio->setAutoExclusive(false);
    RadioGroup(info.Group)->addButton(radio);
    button = radio;
  } else {
    button = new QCheckBox(FromView(info.Caption), parent);
  }
  // A lamp shows state only: the user's clicks must not change it.
  if (RoleOf(id) == ParamRole::kStatus) {
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::clicked, this, [this, id] { Reflect(id); });
  } else {
    const bool radio = info.Kind == ParamKind::kRadioButton;
    connect(button, &QAbstractButton::clicked, this,
            [this, id, radio](bool checked) { UserChange(id, radio || checked ? 1 : 0); });
  }
  return button;
}

QWidget* ParamWidgets::CreateComboBox(ParamId id, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(false);
  for (std::string_view item : GroupItems(Info(id).Group)) box->addItem(FromView(item));
  box->setMaxVisibleItems(kVisibleItems);
  connect(box, &QComboBox::currentIndexChanged, this,
          [this, id](int index) { UserChange(id, index); });
  return box;
}

QWidget* ParamWidgets::CreateModulationList(ParamId id, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setFlow(QListView::LeftToRight);
  list->setWrapping(false);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFixedHeight(kModulationListHeight);
  // Wide enough for all ten sources, so none hides behind a scroll bar.
  int width = 2 * list->frameWidth();
  for (std::string_view item : GroupItems(Info(id).Group)) {
    list->addItem(FromView(item));
    width += list->fontMetrics().horizontalAdvance(FromView(item)) + kModulationItemPadding;
  }
  list->setMinimumWidth(width);
  connect(list, &QListWidget::itemSelectionChanged, this,
          [this, id, list] { UserChange(id, SelectedBits(*list)); });
  return list;
}

QWidget* ParamWidgets::CreateProgressBar(ParamId id, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(Info(id).Min, Info(id).Max);
  bar->setTextVisible(false);
  return bar;
}

QButtonGroup* ParamWidgets::RadioGroup(ParamGroup group) {
  QButtonGroup*& slot = radioGroups_[static_cast<size_t>(group)];
  if (slot == nullptr) {
    slot = new QButtonGroup(this);
    slot->setExclusive(false);
  }
  return slot;
}

void ParamWidgets::UserChange(ParamId id, int32_t value) {
  // A bar's changes come in bursts (a drag, a held key): their renders may fold together.
  const Guard& guard = Info(id).Kind == ParamKind::kScrollBar ? guardLater_ : guard_;
  guard([&] { core_.Store().UserSet(id, value); });
  Reflect(id);
}

void ParamWidgets::Reflect(ParamId id) {
  QObject* object = Find(id);
  if (object == nullptr) return;
  const QSignalBlocker blocker(object);
  const int32_t value = core_.ControlValue(id);
  switch (Info(id).Kind) {
    case ParamKind::kScrollBar:
      static_cast<QAbstractSlider*>(object)->setValue(value);
      break;
    case ParamKind::kCheckBox:
    case ParamKind::kRadioButton:
      static_cast<QAbstractButton*>(object)->setChecked(value != 0);
      if (id == ParamId::RenderingRadioButton) {
        ShowLampColour(static_cast<QWidget*>(object), value != 0);
      }
      break;
    case ParamKind::kComboBox:
      static_cast<QComboBox*>(object)->setCurrentIndex(value);
      break;
    case ParamKind::kModList: {
      auto* list = static_cast<QListWidget*>(object);
      for (int row = 0; row < list->count(); ++row) {
        list->item(row)->setSelected(core_.Store().ItemSelected(id, row));
      }
      break;
    }
    case ParamKind::kMenuMark:
      static_cast<QAction*>(object)->setChecked(value != 0);
      break;
    case ParamKind::kProgressBar:
      static_cast<QProgressBar*>(object)->setValue(value);
      break;
  }
}

std::optional<int32_t> ParamWidgets::Shown(ParamId id) const {
  const QObject* object = Find(id);
  if (object == nullptr) return std::nullopt;
  switch (Info(id).Kind) {
    case ParamKind::kScrollBar:
      return static_cast<const QAbstractSlider*>(object)->value();
    case ParamKind::kCheckBox:
    case ParamKind::kRadioButton:
      return static_cast<const QAbstractButton*>(object)->isChecked() ? 1 : 0;
    case ParamKind::kComboBox:
      return static_cast<const QComboBox*>(object)->currentIndex();
    case ParamKind::kModList:
      return SelectedBits(*static_cast<const QListWidget*>(object));
    case ParamKind::kMenuMark:
      return static_cast<const QAction*>(object)->isChecked() ? 1 : 0;
    case ParamKind::kProgressBar:
      return static_cast<const QProgressBar*>(object)->value();
  }
  return std::nullopt;
}

// The render runs on this thread, so the lamp is repainted now rather than when the event loop
// gets to it after the render.
void ParamWidgets::ShowLampColour(QWidget* lamp, bool on) {
  QPalette palette = lamp->palette();
  const QColor& colour = on ? kLampOnColour : kLampOffColour;
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  lamp->setPalette(palette);
  lamp->repaint();
}

bool ParamWidgets::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == Find(ParamId::SineGeneratorFrequencyBar)) {
    guard_([this] { core_.RefreshOscillatorFrequency(); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace murmitron
