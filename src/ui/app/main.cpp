// The program: the window bound to the core, start-up, and an optional preset to open.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <optional>

#include "audio/device_messages.h"
#include "audio/rtaudio_wave_out.h"
#include "audio/rtmidi_input.h"
#include "audio/system_device_catalog.h"
#include "engine/sample_buffer.h"
#include "files/file_errors.h"
#include "ui/control_dump.h"
#include "ui/linked_preset.h"
#include "ui/main_window.h"
#include "ui/page_layouts.h"
#include "ui/sound_views.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    R"(Usage: murmitron [PRESET.mrp]
       murmitron --screenshots FOLDER [--dump-size WxH]
       murmitron --dump-controls FILE [--dump-size WxH] [PRESET.mrp]
       murmitron --dump-on-signal FILE [PRESET.mrp]
       murmitron --link PRESET.mrp
       murmitron --help

Opens the window in the current directory, which holds the default samples "16tone3.smp" and
"16tone2.smp" and the manual "ReadThis.TXT", and where sounds are saved. A preset named here is
opened after start-up as "Open preset..." opens it.

  --screenshots FOLDER  write a picture of the window per page into FOLDER and exit
  --dump-controls FILE  once the window is up (and the preset open), write every control's value
                        and every value label's text to FILE as "name=value" lines, errors as
                        "error=text" lines instead of showing them in a box, then every
                        named widget's place as "name.geometry=x,y,w,h" lines, and exit
  --dump-size WxH       with --dump-controls or --screenshots: lay the window out at W x H
                        pixels first
  --dump-on-signal FILE run as usual; each SIGUSR1 writes the same dump as --dump-controls to
                        FILE (whole when it appears: written aside, then renamed), errors
                        still in their boxes
  --link PRESET.mrp     open the preset, its samples beside it, and write every change back
                        to it once the settings rest for a moment (the instrument plugin's
                        editor)
  --help                show this text
)";

struct Options {
  std::optional<QString> Preset, ScreenshotFolder, DumpFile, DumpSize, SignalDumpFile, Link;
};

// "WxH" with both at least 1; nothing for anything else.
std::optional<QSize> ParseSize(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return std::nullopt;
  bool wide = false;
  bool high = false;
  const int width = parts[0].toInt(&wide);
  const int height = parts[1].toInt(&high);
  if (!wide || !high || width < 1 || height < 1) return std::nullopt;
  return QSize(width, height);
}

// False for a usage error.
bool ParseArguments(const QStringList& arguments, Options& options) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    std::optional<QString>* valueFor = nullptr;
    if (argument == QLatin1String("--screenshots")) {
      valueFor = &options.ScreenshotFolder;
    } else if (argument == QLatin1String("--dump-controls")) {
      valueFor = &options.DumpFile;
    } else if (argument == QLatin1String("--dump-size")) {
      valueFor = &options.DumpSize;
    } else if (argument == QLatin1String("--dump-on-signal")) {
      valueFor = &options.SignalDumpFile;
    } else if (argument == QLatin1String("--link")) {
      valueFor = &options.Link;
    } else if (argument.startsWith(QLatin1Char('-')) || options.Preset) {
      return false;
    } else {
      options.Preset = argument;
    }
    if (valueFor != nullptr) {
      if (++i == arguments.size()) return false;
      *valueFor = arguments.at(i);
    }
  }
  if (options.DumpSize &&
      ((!options.DumpFile && !options.ScreenshotFolder) || !ParseSize(*options.DumpSize))) {
    return false;
  }
  // The linked file is the preset: there is no room for a second one.
  if (options.Link && options.Preset) return false;
  return true;
}

// Writes one picture of the window per view of the sound (on the start page), the spectrogram
// once its worker has delivered it and with the cursor set, to show the marks.
int SaveSoundViewScreenshots(murmitron::MainWindow& window, const QString& folder) {
  using Kind = murmitron::SoundViews::Kind;
  constexpr int kSpectrogramWaitMilliseconds = 10000;
  constexpr double kCursorShare = 0.4;
  auto* views = window.findChild<murmitron::SoundViews*>();
  if (views == nullptr) return kExitFailure;
  window.Tabs()->setCurrentIndex(murmitron::kStartPage);
  QElapsedTimer waited;
  waited.start();
  while (views->SpectrogramNumber() != views->SoundNumber() &&
         waited.elapsed() < kSpectrogramWaitMilliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, kSpectrogramWaitMilliseconds);
  }
  const struct {
    Kind View;
    const char* Name;
  } kViews[] = {{Kind::kWaveform, "view-waveform.png"},
                {Kind::kSpectrum, "view-spectrum.png"},
                {Kind::kSpectrogram, "view-spectrogram.png"}};
  for (const auto& view : kViews) {
    views->Show(view.View);
    if (view.View == Kind::kSpectrogram) {
      views->SetCursor(kCursorShare * static_cast<double>(views->Sound().size()));
    }
    QApplication::processEvents();
    if (!window.grab().save(QDir(folder).filePath(QString::fromLatin1(view.Name)))) {
      return kExitFailure;
    }
  }
  return kExitOk;
}

// Writes one picture of the window per page into folder, for the documentation.
int SaveScreenshots(murmitron::MainWindow& window, const QString& folder) {
  QDir().mkpath(folder);
  QTabWidget* tabs = window.Tabs();
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    QApplication::processEvents();  // lays the page out before it is grabbed
    const QString name = tabs->tabText(page).toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!window.grab().save(
            QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(page + 1).arg(name)))) {
      return kExitFailure;
    }
  }
  return SaveSoundViewScreenshots(window, folder);
}

// Dumps the controls as soon as the window is on the screen, then ends the program.
void DumpWhenShown(murmitron::MainWindow& window, const QStringList& errors, const QString& file) {
  constexpr int kPollMilliseconds = 20;
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&window, &errors, file, poll] {
    if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return;
    poll->stop();
    QApplication::exit(murmitron::WriteControlDump(window, errors, file) ? kExitOk : kExitFailure);
  });
  poll->start(kPollMilliseconds);
}

// The signal handler only writes a byte into a pipe; the window's thread reads it and dumps.
int signalPipe[2] = {-1, -1};
void NoteDumpSignal(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// Dumps the controls on every SIGUSR1, for a script or test driving the running program. False
// when the signal cannot be taken.
bool DumpOnSignal(murmitron::MainWindow& window, const QString& file) {
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = NoteDumpSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGUSR1, &action, nullptr) != 0) return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, file] {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // Input sent to the display before the signal (a script's click or key) is handled first,
    // so the dump shows what it did.
    QGuiApplication::sync();
    const QString part = file + QStringLiteral(".part");
    if (murmitron::WriteControlDump(window, {}, part)) {
      std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData());
    }
  });
  return true;
}

// The system's sound and MIDI devices. Each one that cannot be opened simply stays off, so the
// program also starts on a machine without any.
struct SystemDevices {
  murmitron::RtAudioWaveOut waveOut;
  murmitron::RtMidiInput midiIn;
  murmitron::SystemDeviceCatalog catalog;

  murmitron::CoreDevices Devices() {
    return {.WaveOut = &waveOut, .MidiIn = &midiIn, .Catalog = &catalog, .Window = nullptr};
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Before the toolkit starts, so the usage shows without a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  murmitron::ReportWritesPastTheSizeLimit();
  QApplication app(argc, argv);
  Options options;
  if (!ParseArguments(QApplication::arguments(), options)) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  murmitron::QuietenDeviceMessages();
  // Declared before the window, so they outlive the core that plays through them.
  SystemDevices devices;
  murmitron::MainWindow window(devices.Devices());
  QStringList errors;
  if (options.DumpFile) window.SetErrorSink([&errors](const QString& text) { errors << text; });
  // Before the window shows, so that a signal sent once it is seen never ends the program.
  if (options.SignalDumpFile && !DumpOnSignal(window, *options.SignalDumpFile)) {
    std::fputs("murmitron: cannot take SIGUSR1 for --dump-on-signal\n", stderr);
    return kExitFailure;
  }
  // The output stream opens while the window starts, so the first Play finds it running. Runs
  // that only dump or photograph the window play nothing.
  if (!options.DumpFile && !options.ScreenshotFolder) {
    devices.waveOut.OpenAhead(murmitron::kDefaultDevice, murmitron::kSampleRate);
  }
  window.Start();
  window.show();
  if (options.DumpSize) window.resize(*ParseSize(*options.DumpSize));
  if (options.Preset) window.OpenPreset(QFile::encodeName(*options.Preset).toStdString());
  if (options.Link) {
    auto* link =
        new murmitron::LinkedPreset(window, QFile::encodeName(*options.Link).toStdString());
    if (const std::string problem = link->Open(); !problem.empty()) {
      std::fprintf(stderr, "murmitron: %s\n", problem.c_str());
      return kExitFailure;
    }
  }
  if (options.ScreenshotFolder) return SaveScreenshots(window, *options.ScreenshotFolder);
  if (options.DumpFile) DumpWhenShown(window, errors, *options.DumpFile);
  return QApplication::exec();
}
