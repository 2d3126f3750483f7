// The real program (the built window) run under an X server of its own and driven with xdotool,
// for the Xvfb tests: what its controls show is read back through its control dump.
#pragma once

#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace murmitron::test {

inline constexpr int kProgramTimeoutMs = 60000;
// The dump's name in the program's working folder.
inline const QString kDumpName = QStringLiteral("shown controls.txt");

// "name=value" lines as a map; the value is everything after the first "=", blanks included.
QMap<QString, QString> ReadDump(const QString& path);

// A widget's place from the dump: its rectangle and the page it stands on (-1: around the pages).
struct Placed {
  QRect Rect;
  int Page = -1;
};
QMap<QString, Placed> Places(const QMap<QString, QString>& dump);

// Runs xdotool on the display; its output, or nothing when it failed.
std::optional<QString> Xdo(const QProcessEnvironment& environment, const QStringList& arguments);

// Whether Xvfb and xdotool are installed.
bool CanDrive();

// The program running on an X server of its own, its window focused, dumping its controls on
// request; stopped with the server when it goes.
class RunningProgram {
 public:
  // arguments come after --dump-on-signal FILE.
  explicit RunningProgram(const QString& work, const QStringList& arguments = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The window's id, empty when the program did not come up.
  const QString& Window() const { return window_; }
  std::optional<QString> Xdo(const QStringList& arguments) const {
    return test::Xdo(environment_, arguments);
  }
  // What the controls show now; empty when the program did not answer.
  QMap<QString, QString> Dump();
  bool Running() const { return program_.state() == QProcess::Running; }
  // Sets the running program's file size limit (as `ulimit -f` does for what a shell starts),
  // in bytes; -1 lifts it. The limit is set once the program is up, since the sound server's
  // library, at the program's start, makes files of its own that a small limit would cut.
  bool LimitFileSize(qint64 bytes);
  // Waits for a window titled as the pattern says (a dialog) and gives it the keyboard.
  bool FocusWindowNamed(const QString& pattern) const;
  // True once the program has ended by itself with exit status 0.
  bool EndsWell();
  // The ids of the program's visible windows titled `title` (its main window, its boxes).
  QStringList WindowsTitled(const QString& title) const;

 private:
  QString dumpPath_;
  QProcessEnvironment environment_;
  QProcess server_, program_;
  QString window_;
};

}  // namespace murmitron::test
