/*
 * Keeps each watched bar's tool tip and accessible description in step with the stored value, and
 * turns double-clicks, Ctrl+double-clicks, the right-click menu and Shift-drags into typed, reset
 * or one-step-per-pixel changes. Watch files each bar in bars_ by its parameter index and tags the
 * bar and its label with that index as a property, so the one event filter can find the parameter
 * for any event. Values reach the store only through the Apply callback, and messages only through
 * Note. ShowValue reads the store back afterwards. At most one editor exists at a time; every way
 * of leaving it goes through CloseEditor.
 */
#include "ui/bar_editing.h"

#include <QAbstractSlider>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QVariant>

#include "core/bar_values.h"

namespace murmitron {
namespace {

// Which bar a watched bar or value label stands for.
constexpr char kParamProperty[] = "murmitronBar";
// Kept as a floor, so the editor over a short bar still has room for a few digits.
constexpr int kEditorMinimumWidth = 90;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The number part of what the bar shows, as the editor starts with it ("440Hz (A-5+0)" offers
// "440"): the text after the title up to the first blank or unit letter.
QString EditableValue(ParamId id, int32_t position) {
  QString shown = Text(BarValueText(id, position));
  // With a title before a colon, only the trimmed part after it is scanned; without a colon, the
  // whole text is.
  const qsizetype colon = shown.indexOf(QLatin1Char(':'));
  if (colon >= 0) shown = shown.mid(colon + 1).trimmed();
  qsizetype end = 0;
  // A minus is accepted only as the first character. "-3.5 dB" yields "-3.5", and a text starting
  // with a letter yields an empty string.
  while (end < shown.size() && (shown[end].isDigit() || shown[end] == QLatin1Char('.') ||
                                (end == 0 && shown[end] == QLatin1Char('-')))) {
    ++end;
  }
  return shown.left(end);
}

}  // namespace

// core_ is held by reference, so the core must outlive this object.
BarEditing::BarEditing(MurmitronCore& core, Apply apply, Note note, QObject* parent)
    : QObject(parent), core_(core), apply_(std::move(apply)), note_(std::move(note)) {}

void BarEditing::Watch(ParamId id, QAbstractSlider* bar, QLabel* label) {
  // Watching the same id again replaces that slot. The property below is the int that eventFilter
  // turns back into a ParamId.
  bars_[static_cast<size_t>(Index(id))] = bar;
  for (QObject* watched : {static_cast<QObject*>(bar), static_cast<QObject*>(label)}) {
    if (watched == nullptr) continue;
    watched->setProperty(kParamProperty, Index(id));
    watched->installEventFilter(this);
  }
  // The bar's own menu instead of the scroll bar's paging menu.
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu wants screen coordinates, while the signal gives a point in the bar's own
  // coordinates.
  connect(bar, &QWidget::customContextMenuRequested, this,
          [this, id, bar](const QPoint& where) { ShowMenu(id, bar->mapToGlobal(where)); });
  if (label != nullptr) {
    label->setToolTip(tr("Double-click to type a value"));
  }
  bar->setAccessibleName(Text(std::string(TitleOf(id))));
  // Filled at once, so the tool tip is right before the first change arrives.
  ShowValue(id);
}

void BarEditing::ShowValue(ParamId id) {
  QAbstractSlider* bar = Bar(id);
  if (bar == nullptr) return;
  const QString text = Text(BarValueText(id, core_.Store().Get(id)));
  bar->setToolTip(text);
  bar->setAccessibleDescription(text);
  // Shown at once only while the slider is held or a Shift-drag runs; otherwise the tool tip waits
  // for hover.
  if (bar->isSliderDown() || fine_) QToolTip::showText(QCursor::pos(), text, bar);
}

void BarEditing::OpenEditor(ParamId id) {
  QAbstractSlider* bar = Bar(id);
  if (bar == nullptr) return;
  CloseEditor();
  edited_ = id;
  // The editor's parent is the top-level window rather than the bar, so it can be wider than the
  // bar and lie over its neighbours. The bar's origin is therefore mapped into window coordinates
  // below.
  editor_ = new QLineEdit(bar->window());
  editor_->setObjectName(QStringLiteral("BarValueEditor"));
  editor_->setAccessibleName(tr("Value of %1").arg(Text(std::string(TitleOf(id)))));
  editor_->setToolTip(Text(BarValueText(id, core_.Store().Get(id))));
  editor_->setText(EditableValue(id, core_.Store().Get(id)));
  editor_->selectAll();
  const QPoint at = bar->mapTo(bar->window(), QPoint(0, 0));
  editor_->setGeometry(at.x(), at.y(), std::max(kEditorMinimumWidth, bar->width()),
                       editor_->sizeHint().height());
  editor_->installEventFilter(this);
  connect(editor_, &QLineEdit::returnPressed, this, [this, id] {
    // The text is read before CloseEditor clears editor_. The value is applied after focus is back
    // on the bar.
    const QString text = editor_->text();
    CloseEditor();
    ApplyTyped(id, text);
  });
  editor_->show();
  editor_->raise();
  editor_->setFocus(Qt::PopupFocusReason);
}

void BarEditing::CloseEditor() {
  if (editor_ == nullptr) return;
  QLineEdit* editor = editor_;
  // editor_ is cleared before hide(), because losing focus sends FocusOut into eventFilter. That
  // event then no longer matches editor_ and does not close the editor a second time.
  editor_ = nullptr;
  editor->hide();
  // Deferred, since this may run inside the editor's own signal or event filter.
  editor->deleteLater();
  if (QAbstractSlider* bar = Bar(edited_)) bar->setFocus();
}

void BarEditing::ApplyTyped(ParamId id, const QString& text) {
  const QString title = Text(std::string(TitleOf(id)));
  // Text that does not parse changes nothing and only sends a note.
  const std::optional<TypedValue> typed = PositionFromText(id, text.toStdString());
  if (!typed) {
    note_(tr("%1: \"%2\" is not a value").arg(title, text));
    return;
  }
  apply_(id, typed->Position, tr("Type %1").arg(title));
  if (typed->Clamped) {
    const ParamInfo& info = Info(id);
    // Built after apply_, so the value shown is the held one now in the store.
    note_(tr("%1 reaches from %2 to %3: set to %4")
              .arg(title, EditableValue(id, info.Min), EditableValue(id, info.Max),
                   Text(BarValueText(id, core_.Store().Get(id)))));
  }
}

void BarEditing::Reset(ParamId id) {
  // Goes through apply_ like any other change, so a reset is one named step.
  apply_(id, Info(id).Start, tr("Reset %1").arg(Text(std::string(TitleOf(id)))));
}

void BarEditing::ShowMenu(ParamId id, const QPoint& where) {
  QMenu menu;
  menu.setObjectName(QStringLiteral("BarMenu"));
  QAction* type = menu.addAction(tr("Type a value..."));
  QAction* reset =
      menu.addAction(tr("Reset to start value (%1)").arg(Text(BarValueText(id, Info(id).Start))));
  // Blocks until the menu closes; it returns null when dismissed, so neither action runs.
  QAction* chosen = menu.exec(where);
  if (chosen == type) OpenEditor(id);
  if (chosen == reset) Reset(id);
}

// Returning true swallows the event, so the slider never sees a Shift-drag. For example, a start
// value of 100 and a mouse moved 7 pixels right on a horizontal bar sets 107.
bool BarEditing::FineDrag(ParamId id, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  QAbstractSlider* bar = Bar(id);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton || !mouse->modifiers().testFlag(Qt::ShiftModifier)) {
        return false;
      }
      fine_ = true;
      fineFrom_ = at;
      fineStart_ = bar->value();
      return true;
    case QEvent::MouseMove: {
      if (!fine_) return false;
      const QPoint moved = at - fineFrom_;
      // A vertical bar follows y, so moving down raises the value.
      bar->setValue(fineStart_ + (bar->orientation() == Qt::Horizontal ? moved.x() : moved.y()));
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!fine_) return false;
      fine_ = false;
      return true;
    default:
      return false;
  }
}

bool BarEditing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      CloseEditor();
      return true;
    }
    // The editor is closed on focus loss, but the event still passes on.
    if (event->type() == QEvent::FocusOut) CloseEditor();
    return false;
  }
  const QVariant owner = watched->property(kParamProperty);
  if (!owner.isValid()) return false;
  const auto id = static_cast<ParamId>(owner.toInt());
  if (event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (mouse->modifiers().testFlag(Qt::ControlModifier)) {
      Reset(id);
    } else {
      OpenEditor(id);
    }
    return true;
  }
  // The label carries the same property, but only the bar itself takes Shift-drags.
  if (watched == Bar(id)) return FineDrag(id, event);
  return false;
}

}  // namespace murmitron
