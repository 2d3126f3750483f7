/*
 * Starts an Xvfb server and the program on it, finds and focuses the program's main window with
 * xdotool, and reads back what its controls show by signalling it to write a dump file. The
 * constructor takes the display number from the first line Xvfb prints and builds one environment
 * from it, which the member Xdo then hands to every xdotool call, so those calls only reach the
 * program's display once the constructor got that far. Dump needs the program to have been started
 * with --dump-on-signal and the dump path, which the constructor passes first. The destructor
 * kills the program before it stops the server the program draws on.
 */
#include "running_program.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace murmitron::test {

// "name=value" lines as a map; the value is everything after the first "=", blanks included.
QMap<QString, QString> ReadDump(const QString& path) {
  QMap<QString, QString> entries;
  QFile file(path);
  // A missing or unreadable file gives an empty map, as does an empty one.
  if (!file.open(QIODevice::ReadOnly)) return entries;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A line without "=" or starting with it is skipped; a name seen twice keeps its later value.
    // For example, "title=Untitled - Murmitron" gives key "title" and value "Untitled -
    // Murmitron".
    if (equals > 0) entries.insert(line.left(equals), line.mid(equals + 1));
  }
  return entries;
}

QMap<QString, Placed> Places(const QMap<QString, QString>& dump) {
  QMap<QString, Placed> places;
  const QString suffix = QStringLiteral(".geometry");
  for (auto entry = dump.begin(); entry != dump.end(); ++entry) {
    if (!entry.key().endsWith(suffix)) continue;
    const QString name = entry.key().chopped(suffix.size());
    const QStringList numbers = entry.value().split(QLatin1Char(','));
    // Only four comma-separated numbers make a place: "SaveButton.geometry=10,20,80,24" gives
    // "SaveButton" at (10,20), 80 by 24, with its page read from the matching "SaveButton.page"
    // entry.
    if (numbers.size() != 4) continue;
    places[name] = {
        QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()),
        dump.value(name + QStringLiteral(".page")).toInt()};
  }
  return places;
}

std::optional<QString> Xdo(const QProcessEnvironment& environment, const QStringList& arguments) {
  QProcess xdo;
  xdo.setProcessEnvironment(environment);
  xdo.start(QStringLiteral("xdotool"), arguments);
  // A timeout and a nonzero exit both give nothing; several matches from a search come back one id
  // per line, the trailing newline trimmed.
  if (!xdo.waitForFinished(kProgramTimeoutMs) || xdo.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
}

bool CanDrive() {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
  }
  return true;
}

RunningProgram::RunningProgram(const QString& work, const QStringList& arguments)
    : dumpPath_(QDir(work).filePath(kDumpName)) {
  server_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp")});
  // With -displayfd 1, Xvfb writes its display number on standard output once it accepts clients,
  // so "99" becomes DISPLAY ":99". Without that line the environment and the window id stay empty.
  if (!server_.waitForReadyRead(kProgramTimeoutMs)) return;
  environment_ = QProcessEnvironment::systemEnvironment();
  // Removed so that a platform set for the tests themselves, such as offscreen, does not keep the
  // program off this display.
  environment_.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment_.insert(QStringLiteral("DISPLAY"),
                      QLatin1Char(':') + QString::fromUtf8(server_.readLine()).trimmed());
  program_.setWorkingDirectory(work);
  program_.setProcessEnvironment(environment_);
  program_.setProcessChannelMode(QProcess::ForwardedChannels);
  program_.start(QStringLiteral(MURMITRON_PROGRAM),
                 QStringList{QStringLiteral("--dump-on-signal"), dumpPath_} + arguments);
  if (!program_.waitForStarted()) return;
  // --sync waits until a visible window whose title ends in " - Murmitron" exists, as the main
  // window's does.
  const std::optional<QString> window = Xdo(QStringList{
      QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
      QStringLiteral("--name"), QStringLiteral(" - Murmitron$")});
  if (!window || window->isEmpty()) return;
  // The id is kept only once the window has the keyboard, so keys sent later land in it.
  if (Xdo(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), *window})) {
    window_ = *window;
  }
}

RunningProgram::~RunningProgram() {
  program_.kill();
  program_.waitForFinished();
  server_.terminate();
  server_.waitForFinished();
}

QMap<QString, QString> RunningProgram::Dump() {
  // Removing the old dump first means the file that appears is the answer to this signal.
  QFile::remove(dumpPath_);
  kill(static_cast<pid_t>(program_.processId()), SIGUSR1);
  if (!QTest::qWaitFor([&] { return QFile::exists(dumpPath_); }, kProgramTimeoutMs)) return {};
  return ReadDump(dumpPath_);
}

bool RunningProgram::LimitFileSize(qint64 bytes) {
  QProcess prlimit;
  prlimit.start(QStringLiteral("prlimit"),
                {QStringLiteral("--pid"), QString::number(program_.processId()),
                 QStringLiteral("--fsize=%1:")  // the soft limit: only root may raise a hard one
                     .arg(bytes < 0 ? QStringLiteral("unlimited") : QString::number(bytes))});
  const bool done = prlimit.waitForFinished(kProgramTimeoutMs) && prlimit.exitCode() == 0;
  if (!done) qWarning("prlimit: %s", prlimit.readAllStandardError().constData());
  return done;
}

bool RunningProgram::FocusWindowNamed(const QString& pattern) const {
  const std::optional<QString> found =
      Xdo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
           QStringLiteral("--name"), pattern});
  if (!found || found->isEmpty()) return false;
  // Of several matching windows the last id listed gets the keyboard.
  const QString last = found->split(QLatin1Char('\n')).last();
  return Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), last}).has_value();
}

// A crash, a nonzero code or a program still running after the timeout all give false.
bool RunningProgram::EndsWell() {
  return program_.waitForFinished(kProgramTimeoutMs) &&
         program_.exitStatus() == QProcess::NormalExit && program_.exitCode() == 0;
}

QStringList RunningProgram::WindowsTitled(const QString& title) const {
  const std::optional<QString> found =
      Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
           QLatin1Char('^') + title + QLatin1Char('$')});
  return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList{};
}

}  // namespace murmitron::test
