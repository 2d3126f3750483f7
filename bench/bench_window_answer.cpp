// How soon the window answers after a burst of MIDI note-ons on the heavy preset: the keys come
// from a thread of their own, as from a MIDI device, 2 ms apart; the time measured runs from the
// last key to the moment the window's event loop runs an event posted right after it. The
// settled_ms counter runs on until the last key's retuning is rendered.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "fakes.h"
#include "reference_presets.h"
#include "ui/main_window.h"

namespace murmitron {
namespace {

constexpr int kKeys = 200;
constexpr auto kKeyGap = std::chrono::milliseconds(2);

std::string ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/murmitron-window-bench";
}

void AnswerAfterNoteBurst(benchmark::State& state) {
  FakeMidiIn midi;
  MainWindow window(CoreDevices{.MidiIn = &midi});
  window.SetErrorSink([](const QString&) {});  // no manual here: no box to click away
  window.Start();
  window.show();
  if (!BuildHeavyPreset(window.Core(), ScratchFolder()).empty() || !midi.Handler) {
    state.SkipWithError("the heavy preset or the MIDI device could not be set up");
    return;
  }
  window.Core().RenderAll();
  double settledMs = 0.0;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point lastKey;
    std::atomic<bool> sent = false;
    std::thread device([&midi, &lastKey, &sent] {
      for (int k = 0; k < kKeys; ++k) {
        std::this_thread::sleep_for(kKeyGap);
        midi.Handler(0x90, static_cast<uint8_t>(36 + k % 48), 100);
      }
      lastKey = std::chrono::steady_clock::now();
      sent = true;
    });
    // The window works through the burst while it comes in.
    while (!sent) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    device.join();
    std::chrono::steady_clock::time_point answered;
    QTimer::singleShot(0, &window, [&answered] { answered = std::chrono::steady_clock::now(); });
    while (answered == std::chrono::steady_clock::time_point{} || window.Core().RenderIsPending()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const std::chrono::duration<double> settled = std::chrono::steady_clock::now() - lastKey;
    const std::chrono::duration<double> waited = answered - lastKey;
    state.SetIterationTime(waited.count());
    settledMs += settled.count() * 1000.0;
  }
  // Until the last key's render is done and shown, as an average over the iterations.
  state.counters["settled_ms"] = settledMs / static_cast<double>(state.iterations());
}
BENCHMARK(AnswerAfterNoteBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace murmitron

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
