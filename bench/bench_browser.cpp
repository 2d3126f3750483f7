// The preset browser's speed: from an arrow key in its tree to the next preset's sound handed to
// the wave-out device of a playing loop (the typical reference preset, under several names, so
// each preset opened is opened and rendered whole), for one key and for a held key's repeats
// queued together, and listing 2000 presets in a folder tree of 20 categories, alone and as the
// panel's tree.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <chrono>

#include "fakes.h"
#include "ui/main_window.h"
#include "ui/preset_browser.h"
#include "ui/preset_browser_dock.h"
#include "ui/preset_listing.h"

namespace murmitron {
namespace {

constexpr int kCategories = 20;
constexpr int kPresetsPerCategory = 100;

// A user library of 2000 preset files (empty: the listing does not read them).
void WriteLargeLibrary(const QString& root) {
  for (int c = 0; c < kCategories; ++c) {
    const QDir category(QDir(root).filePath(QStringLiteral("Category %1").arg(c)));
    category.mkpath(QStringLiteral("."));
    for (int p = 0; p < kPresetsPerCategory; ++p) {
      QFile(category.filePath(QStringLiteral("Preset %1 - %2.mrp").arg(c).arg(p)))
          .open(QIODevice::WriteOnly);
    }
  }
}

void ListTwoThousandPresets(benchmark::State& state) {
  QTemporaryDir root;
  WriteLargeLibrary(root.path());
  for (auto _ : state) {
    const std::vector<library::PresetEntry> entries =
        library::ListPresetFolder(ToPath(root.path()));
    if (entries.size() != kCategories * kPresetsPerCategory) state.SkipWithError("not all listed");
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(ListTwoThousandPresets)->Unit(benchmark::kMillisecond);

void ShowTwoThousandPresetsInTheTree(benchmark::State& state) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  WriteLargeLibrary(UserPresetFolder());
  PresetBrowser browser({}, nullptr);
  browser.SetSource(PresetSource::kUser);
  browser.show();
  for (auto _ : state) {
    browser.Refresh();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(ShowTwoThousandPresetsInTheTree)->Unit(benchmark::kMillisecond);

// The window playing a loop, its browser showing a user library of the typical reference preset
// under the given number of names, the first selected and the keyboard in the tree.
struct UserData {
  UserData() { qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path())); }
  QTemporaryDir folder;
};

struct BrowsingWindow {
  explicit BrowsingWindow(int copies) {
    const QString folder = QDir(UserPresetFolder()).filePath(QStringLiteral("Typical"));
    QDir().mkpath(folder);
    const QString typical =
        QStringLiteral(MURMITRON_SOURCE_DIR "/tests/data/reference/typical.mrp");
    for (int i = 0; i < copies; ++i) {
      QFile::copy(typical, QDir(folder).filePath(
                               QStringLiteral("Typical %1.mrp").arg(i, 2, 10, QLatin1Char('0'))));
    }
    window.SetErrorSink([](const QString&) {});
    window.Start();
    window.show();
    auto* dock = window.findChild<PresetBrowserDock*>();
    if (dock->isHidden()) dock->Toggle();
    dock->Browser()->SetSource(PresetSource::kUser);
    dock->Browser()->Refresh();
    tree = dock->Browser()->findChild<QTreeWidget*>(QStringLiteral("PresetTree"));
    tree->expandAll();
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    window.Core().Play();
  }

  // The keys sent at once, as a held key's repeats queue while a sound renders, then the time
  // until a new sound is handed to the device.
  double SecondsToTheNewSound(Qt::Key key, int presses) {
    const size_t submits = waveOut.Submits.size();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < presses; ++i) QTest::keyClick(tree, key);
    while (waveOut.Submits.size() == submits) QCoreApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
  }

  UserData data;  // before the window, which lists the user's library
  FakeWaveOut waveOut;
  MainWindow window{CoreDevices{.WaveOut = &waveOut}};
  QTreeWidget* tree = nullptr;
};

void ArrowKeyToTheNewSoundPlaying(benchmark::State& state) {
  BrowsingWindow browsing(2);
  bool down = true;
  for (auto _ : state) {
    state.SetIterationTime(browsing.SecondsToTheNewSound(down ? Qt::Key_Down : Qt::Key_Up, 1));
    down = !down;
  }
}
BENCHMARK(ArrowKeyToTheNewSoundPlaying)->UseManualTime()->Unit(benchmark::kMillisecond);

// A held key: ten repeats queued before the first is handled, over eleven presets.
void TenQueuedArrowKeysToTheNewSoundPlaying(benchmark::State& state) {
  constexpr int kPresses = 10;
  BrowsingWindow browsing(kPresses + 1);
  bool down = true;
  for (auto _ : state) {
    state.SetIterationTime(
        browsing.SecondsToTheNewSound(down ? Qt::Key_Down : Qt::Key_Up, kPresses));
    down = !down;
  }
}
BENCHMARK(TenQueuedArrowKeysToTheNewSoundPlaying)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmitron
