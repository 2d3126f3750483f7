// The program: the window bound to the core, start-up, and an optional preset to open.
//   murmitron [PRESET.mrp]
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTabWidget>

#include "audio/rtaudio_wave_out.h"
#include "audio/rtmidi_input.h"
#include "audio/system_device_catalog.h"
#include "ui/main_window.h"

namespace {

constexpr const char* kScreenshotsOption = "--screenshots";

// Writes one picture of the window per page into folder, for the documentation.
int SaveScreenshots(murmitron::MainWindow& window, const QString& folder) {
  QDir().mkpath(folder);
  QTabWidget* tabs = window.Tabs();
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    const QString name = tabs->tabText(page).toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!window.grab().save(
            QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(page + 1).arg(name)))) {
      return 1;
    }
  }
  return 0;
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
  QApplication app(argc, argv);
  // Declared before the window, so they outlive the core that plays through them.
  SystemDevices devices;
  murmitron::MainWindow window(devices.Devices());
  window.Start();
  window.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 2 && arguments.at(1) == QLatin1String(kScreenshotsOption)) {
    return SaveScreenshots(window, arguments.at(2));
  }
  if (arguments.size() > 1) window.OpenPreset(arguments.at(1).toStdString());
  return QApplication::exec();
}
