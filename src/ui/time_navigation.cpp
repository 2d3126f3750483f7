/*
 * Turns wheel and left-button events on the target widget into zoom, scroll and cursor changes on
 * the shared SoundViews, through an event filter installed by the constructor. A press records the
 * point and the stretch's begin. A move of three pixels or more makes it a drag, which either pans
 * from that recorded begin or, in kMovesCursor mode, keeps setting the cursor. Events whose point
 * fails the inside predicate pass on to the widget.
 */
#include "ui/time_navigation.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "ui/sound_views.h"

namespace murmitron {
namespace {

// One notch of the wheel: closer by a fifth, or a tenth of the stretch along.
constexpr double kNotch = 120.0;
constexpr double kZoomPerNotch = 0.8;
constexpr double kScrollPerNotch = 0.1;
// A press that moves less than this is a click.
constexpr double kDragDistance = 3.0;

}  // namespace

TimeNavigation::TimeNavigation(SoundViews& views, QWidget* target, Drag drag,
                               std::function<double(double)> sampleAt,
                               std::function<bool(const QPointF&)> inside)
    : QObject(target),
      views_(views),
      target_(target),
      drag_(drag),
      sampleAt_(std::move(sampleAt)),
      inside_(std::move(inside)) {
  // The filter's parent is the target, so Qt deletes it together with the widget.
  target->installEventFilter(this);
}

bool TimeNavigation::eventFilter(QObject* watched, QEvent* event) {
  if (watched != target_) return false;
  switch (event->type()) {
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (inside_ && !inside_(wheel->position())) return false;
      const QPoint delta = wheel->angleDelta();
      // A standard notch is 120 units, and a horizontal wheel counts only when there is no
      // vertical delta. Example: two notches with Ctrl zoom by 0.8^2 = 0.64 around the pointer's
      // sample.
      const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / kNotch;
      if (wheel->modifiers() & Qt::ControlModifier) {
        views_.Zoom(sampleAt_(wheel->position().x()), std::pow(kZoomPerNotch, notches));
      } else {
        // Positive notches move earlier: one notch over a 10000-sample span scrolls back 1000
        // samples.
        views_.Scroll(-notches * kScrollPerNotch * views_.Marks().Range.Span());
      }
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || (inside_ && !inside_(mouse->position()))) {
        return false;
      }
      pressed_ = mouse->position();
      // A drag pans from this begin by the total distance moved, not step by step, so rounding
      // does not build up.
      pressedBegin_ = views_.Marks().Range.Begin();
      dragging_ = false;
      if (drag_ == Drag::kMovesCursor) views_.SetCursor(sampleAt_(mouse->position().x()));
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      const double dx = mouse->position().x() - pressed_->x();
      // Once three pixels are crossed, the press stays a drag even if the pointer comes back.
      if (std::abs(dx) >= kDragDistance) dragging_ = true;
      if (drag_ == Drag::kMovesCursor) {
        views_.SetCursor(sampleAt_(mouse->position().x()));
      } else if (dragging_) {
        const double samplesPerPixel =
            static_cast<double>(views_.Marks().Range.Span()) / std::max(1, target_->width());
        views_.ScrollTo(pressedBegin_ - dx * samplesPerPixel);
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressed_ || mouse->button() != Qt::LeftButton) return false;
      // A click with no drag sets the cursor; in kMovesCursor mode the press and moves have set it
      // already.
      if (!dragging_) views_.SetCursor(sampleAt_(mouse->position().x()));
      pressed_.reset();
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (inside_ && !inside_(mouse->position())) return false;
      views_.SetCursor(std::nullopt);
      pressed_.reset();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace murmitron
