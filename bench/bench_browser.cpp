// The preset browser's speed: from an arrow key in its tree to the next preset's sound handed to
// the wave-out device of a playing loop (the typical reference preset, under two names, so each
// key opens and renders a whole preset), and listing 2000 presets in a folder tree of 20
// categories, alone and as the panel's tree.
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
    const QList<PresetEntry> entries = ListPresetFolder(root.path());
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

void ArrowKeyToTheNewSoundPlaying(benchmark::State& state) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  const QString folder = QDir(UserPresetFolder()).filePath(QStringLiteral("Typical"));
  QDir().mkpath(folder);
  const QString typical = QStringLiteral(MURMITRON_SOURCE_DIR "/tests/data/reference/typical.mrp");
  for (const char* name : {"Typical A.mrp", "Typical B.mrp"}) {
    QFile::copy(typical, QDir(folder).filePath(QString::fromLatin1(name)));
  }
  FakeWaveOut waveOut;
  MainWindow window(CoreDevices{.WaveOut = &waveOut});
  window.SetErrorSink([](const QString&) {});
  window.Start();
  window.show();
  TogglePresetBrowser(window);
  auto* dock = window.findChild<PresetBrowserDock*>();
  dock->Browser()->SetSource(PresetSource::kUser);
  auto* tree = dock->Browser()->findChild<QTreeWidget*>(QStringLiteral("PresetTree"));
  tree->expandAll();
  tree->setFocus();
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  window.Core().Play();
  bool down = true;
  for (auto _ : state) {
    const size_t submits = waveOut.Submits.size();
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(tree, down ? Qt::Key_Down : Qt::Key_Up);
    while (waveOut.Submits.size() == submits) QCoreApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    down = !down;
  }
}
BENCHMARK(ArrowKeyToTheNewSoundPlaying)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmitron
