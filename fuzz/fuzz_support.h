// What the fuzz targets share: a scratch folder as the current directory, a core started as
// the program starts (with recording stand-ins for the devices and the window), a short render,
// and the checks every render must pass. A failed check aborts, so libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/murmitron_core.h"
#include "fakes.h"

namespace murmitron::fuzz {

// Prints what failed and aborts.
[[noreturn]] void Fail(const char* what, const char* file, int line);

#define MURMITRON_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::murmitron::fuzz::Fail(#condition, __FILE__, __LINE__))

// Checks that two captures are the same, naming the first byte where they differ.
void CheckSameRecord(const PresetRecord& expected, const PresetRecord& actual, const char* what);

// Makes a new folder the current directory, once per process: in memory (/dev/shm) when there
// is one, since every save syncs its file. The folder is removed when the process ends.
void EnterScratchFolder();

// Replaces the file `name` in the current directory with the bytes.
void WriteFile(const std::string& name, const uint8_t* data, size_t size);

// A core with its stand-ins, started as the program starts.
struct StartedCore {
  FakeWaveOut WaveOut;
  FakeWindow Window;
  MurmitronCore Core{{.WaveOut = &WaveOut, .Window = &Window}};
  StartedCore() { Core.Start(); }
};

// The process's one core, brought back to the state of a fresh start before each input.
// Building a core per input would spend nearly all the time allocating and clearing its six
// buffers; the reset puts every control, the bank, the patterns, the curves, the slots, the
// buffers and the random generator back, and checks that the start-up record came out the same.
// "Auto Render" is off, unlike at a real start, so that the caller's settings render nothing
// until it asks.
MurmitronCore& RestartedCore();

// The shortest "Custom" length, without appended silence, so that a render stays quick.
void ChooseShortLength(MurmitronCore& core);
// Renders now, whatever "Auto Render" says, with the oscillators rendered again.
void RenderNow(MurmitronCore& core);
// What holds after every render: the sound fits its storage, the play buffer holds exactly the
// sound, and the waveform view has its one point per column and one more.
void CheckRendered(MurmitronCore& core);

}  // namespace murmitron::fuzz
