#include "ui/edit_history.h"

#include <QGuiApplication>
#include <QUndoCommand>

namespace murmitron {
namespace {

// A change of the same control within this time of the last goes on the same step (a key held
// on a bar, the wheel turned): past it, the user has started something new.
constexpr qint64 kJoinMilliseconds = 1000;

}  // namespace

class EditHistory::Step : public QUndoCommand {
 public:
  Step(EditHistory& history, Snapshot before, Snapshot after, const QString& title, int joinKey,
       qint64 time)
      : QUndoCommand(title),
        history_(history),
        before_(std::move(before)),
        after_(std::move(after)),
        joinKey_(joinKey),
        time_(time) {}

  int id() const override { return joinKey_; }

  void undo() override { history_.Restore(before_); }
  void redo() override {
    // Pushed once the change is made: the first redo has nothing to do.
    if (done_) history_.Restore(after_);
    done_ = true;
  }

  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const Step*>(other);
    // A run of notes or of presets browsed is one step however slowly it goes.
    const bool run = joinKey_ == kNotesKey || joinKey_ == kBrowseKey;
    const bool held = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (!run && !held && next->time_ - time_ > kJoinMilliseconds) return false;
    after_ = next->after_;
    time_ = next->time_;
    // Dragged back to where it started: no step at all.
    setObsolete(before_->SameSettings(*after_));
    return true;
  }

  static constexpr int kNotesKey = 0;
  static constexpr int kBrowseKey = -2;  // -1 is the undo stack's "never joins"

 private:
  EditHistory& history_;
  Snapshot before_, after_;
  int joinKey_;
  qint64 time_;
  bool done_ = false;
};

EditHistory::EditHistory(MurmitronCore& core, QObject* parent)
    : QObject(parent), core_(core), stack_(this) {
  stack_.setUndoLimit(kStepLimit);
  clock_.start();
}

void EditHistory::Restart() {
  stack_.clear();
  current_ = std::make_shared<SettingsSnapshot>(core_.CaptureSettings());
}

void EditHistory::Record(const StepName& name) {
  if (!current_) return;
  auto now = std::make_shared<SettingsSnapshot>(core_.CaptureSettings());
  if (now->SameSettings(*current_)) {
    // Another oscillator or pattern shown, the view or the saving format changed: no step, but
    // a step after this one goes back to what is shown now. The sound is still that of before.
    now->Seed = current_->Seed;
    current_ = std::move(now);
    return;
  }
  QString title = name.Title;
  int joinKey = -1;
  if (name.Joins == StepName::Kind::kNotes) {
    joinKey = Step::kNotesKey;
  } else if (name.Joins == StepName::Kind::kBrowse) {
    joinKey = Step::kBrowseKey;
  } else if (title.isEmpty()) {
    const std::optional<ParamId> changed = ChangedSetting(*current_, *now);
    title = changed ? QString::fromUtf8(TitleOf(*changed).data(),
                                        static_cast<qsizetype>(TitleOf(*changed).size()))
                    : tr("change");
    // Steps of one control join: the key is the control's place in the table, past the notes.
    if (changed && name.Joins == StepName::Kind::kControl) joinKey = Index(*changed) + 1;
  }
  Snapshot before = current_;
  current_ = now;
  stack_.push(new Step(*this, std::move(before), std::move(now), title, joinKey, clock_.elapsed()));
}

void EditHistory::SoundRendered() {
  if (current_ && !core_.RenderIsPending()) current_->Seed = core_.CaptureSettings().Seed;
}

void EditHistory::Restore(const Snapshot& snapshot) {
  core_.RestoreSettings(*snapshot);
  current_ = snapshot;
  // A sample file gone since leaves its slot empty: what stands now is where the next step
  // starts, and that is no step of its own.
  SettingsSnapshot now = core_.CaptureSettings();
  if (!now.SameSettings(*snapshot)) {
    now.Seed = snapshot->Seed;
    current_ = std::make_shared<SettingsSnapshot>(std::move(now));
  }
}

}  // namespace murmitron
