// MIDI input through a real JACK server: a JACK MIDI keyboard of the test's own plays into the
// program's input port, and the core retunes as the keys arrive, also after the server restarts.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/rtaudio_wave_out.h"
#include "audio/rtmidi_input.h"
#include "core/murmitron_core.h"
#include "core_probe.h"
#include "jack_server.h"

namespace murmitron {
namespace {

using MidiDeviceTest = JackTest;
using Message = std::vector<unsigned char>;

constexpr char kKeyboardClient[] = "murmitron-test-keyboard";
constexpr char kKeyboardPorts[] = "^murmitron-test-keyboard:";
constexpr char kProgramPorts[] = "^Murmitron[^:]*:";
// Key 0, never played below, tells when the connection carries messages.
constexpr unsigned char kProbeKey = 0;
constexpr std::chrono::milliseconds kProbeInterval{50};

// The window as far as MIDI goes: it counts the wake-ups the MIDI thread sends.
class WakeCounter : public CoreWindow {
 public:
  void WakeForMidi() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wakes_;
    woken_.notify_all();
  }
  int32_t Wakes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return wakes_;
  }
  // Waits until more than seen wake-ups have come; false after timeout.
  bool WaitBeyond(int32_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return woken_.wait_for(lock, timeout, [&] { return wakes_ > seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int32_t wakes_ = 0;
};

// Connects the keyboard to the program's input and plays probe keys until one arrives: a new
// connection takes effect at a period boundary, and until a probe gets through, keys could be
// lost on the way.
void ConnectAndProbe(RtMidiOut& keyboard, WakeCounter& window) {
  ASSERT_TRUE(ConnectPorts(kKeyboardPorts, kProgramPorts, JACK_DEFAULT_MIDI_TYPE));
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  const int32_t seen = window.Wakes();
  Message probe = {0x90, kProbeKey, 1};
  do {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no probe arrived";
    keyboard.sendMessage(&probe);
  } while (!window.WaitBeyond(seen, kProbeInterval));
}

TEST_F(MidiDeviceTest, NoteOnsFromAJackKeyboardRetuneTheCoreInOrderOfArrival) {
  // Without an ALSA sequencer the input has to find JACK by itself.
  RtMidiInput midi(access("/dev/snd/seq", F_OK) == 0 ? RtMidi::UNIX_JACK : RtMidi::UNSPECIFIED);
  WakeCounter window;
  MurmitronCore core{{.MidiIn = &midi, .Window = &window}};
  core.Start();
  std::vector<int32_t> retunes;  // the oscillators' frequency at each render
  core.ListenToStatus([&](ParamId id) {
    if (id == ParamId::RenderingRadioButton && CoreProbe::Status(core).Rendering) {
      retunes.push_back(CoreProbe::Bank(core).Oscillators[0].Frequency);
    }
  });

  RtMidiOut keyboard(RtMidi::UNIX_JACK, kKeyboardClient);
  keyboard.openVirtualPort("keys");
  ASSERT_NO_FATAL_FAILURE(ConnectAndProbe(keyboard, window));

  const std::vector<Message> kPlayed = {
      {0x90, 60, 100}, {0xB0, 1, 64}, {0x80, 60, 0}, {0x99, 69, 100},
      {0xE0, 0, 64},   {0xC0, 5},     {0xA0, 69, 9}, {0x95, 72, 0},
  };
  for (Message message : kPlayed) keyboard.sendMessage(&message);
  const int32_t lastKeyFrequency = NoteFrequency(72 + 1);
  while (retunes.empty() || retunes.back() != lastKeyFrequency) {
    ASSERT_TRUE(window.WaitBeyond(static_cast<int32_t>(retunes.size()), kHangGuard))
        << "keys missing";
    core.ProcessMidiKeys();
  }

  // Probes that were on their way when the first arrived come first.
  const int32_t probeFrequency = NoteFrequency(kProbeKey + 1);
  std::vector<int32_t> keys = retunes;
  keys.erase(keys.begin(), std::find_if(keys.begin(), keys.end(),
                                        [&](int32_t hz) { return hz != probeFrequency; }));
  EXPECT_EQ(keys, (std::vector<int32_t>{262, 440, 523}));
  for (const OscillatorParams& oscillator : CoreProbe::Bank(core).Oscillators) {
    EXPECT_EQ(oscillator.Frequency, 523);
  }
  // Nothing but the note-ons woke the window (the last wake may trail its key).
  ASSERT_TRUE(window.WaitBeyond(static_cast<int32_t>(retunes.size()) - 1, kHangGuard));
  EXPECT_EQ(window.Wakes(), static_cast<int32_t>(retunes.size()));
  core.Shutdown();
}

// The sound server stops and starts again (as when it is restarted): the next Play makes the
// audio output anew, and the MIDI input comes back with it, with no choice made again.
TEST(MidiAfterServerRestartTest, TheMidiInputComesBackWithTheAudio) {
  auto server = std::make_unique<JackServer>();
  ASSERT_TRUE(server->Ready());
  RtAudioWaveOut wave(RtAudio::UNIX_JACK);
  RtMidiInput midi(access("/dev/snd/seq", F_OK) == 0 ? RtMidi::UNIX_JACK : RtMidi::UNSPECIFIED);
  WakeCounter window;
  MurmitronCore core{{.WaveOut = &wave, .MidiIn = &midi, .Window = &window}};
  core.Start();
  core.Store().UserSet(ParamId::Oscillator1CheckBox, 1);
  core.Play();
  ASSERT_TRUE(core.Playback().Playing());

  server.reset();
  server = std::make_unique<JackServer>();
  ASSERT_TRUE(server->Ready());
  // The loss reaches the program on a thread of the audio library's; Play finds it then.
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (!wave.Lost()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the loss never arrived";
    std::this_thread::sleep_for(kProbeInterval);
  }
  core.Play();
  ASSERT_TRUE(core.Playback().Playing());
  ASSERT_FALSE(wave.Lost());

  RtMidiOut keyboard(RtMidi::UNIX_JACK, kKeyboardClient);
  keyboard.openVirtualPort("keys");
  ASSERT_NO_FATAL_FAILURE(ConnectAndProbe(keyboard, window));
  Message note = {0x90, 69, 100};
  keyboard.sendMessage(&note);
  const int32_t a440 = NoteFrequency(69 + 1);
  const auto heard = std::chrono::steady_clock::now() + kHangGuard;
  while (CoreProbe::Bank(core).Oscillators[0].Frequency != a440) {
    ASSERT_LT(std::chrono::steady_clock::now(), heard) << "the note never arrived";
    std::this_thread::sleep_for(kProbeInterval);
    core.ProcessMidiKeys();
  }
  core.Shutdown();
}

// The keyboard the input was connected to goes away while the program runs (its program closed,
// its cable pulled) and comes back under the same name: its keys play again, with no choice made
// again and no connection made by hand.
TEST_F(MidiDeviceTest, AKeyboardThatComesBackPlaysAgain) {
  RtMidiInput midi(access("/dev/snd/seq", F_OK) == 0 ? RtMidi::UNIX_JACK : RtMidi::UNSPECIFIED);
  WakeCounter window;
  auto keyboard = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, kKeyboardClient);
  keyboard->openVirtualPort("keys");
  // Opened while the keyboard is there: the input connects to it by itself.
  MurmitronCore core{{.MidiIn = &midi, .Window = &window}};
  core.Start();
  const auto playUntilHeard = [&](unsigned char key) {
    const int32_t frequency = NoteFrequency(key + 1);
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    Message note = {0x90, key, 100};
    while (CoreProbe::Bank(core).Oscillators[0].Frequency != frequency) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "key " << int{key} << " unheard";
      keyboard->sendMessage(&note);
      std::this_thread::sleep_for(kProbeInterval);
      core.ProcessMidiKeys();
    }
  };
  ASSERT_NO_FATAL_FAILURE(playUntilHeard(60));

  keyboard.reset();
  // Long enough for the input to see the keyboard gone.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  keyboard = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, kKeyboardClient);
  keyboard->openVirtualPort("keys");
  ASSERT_NO_FATAL_FAILURE(playUntilHeard(69));
  core.Shutdown();
}

}  // namespace
}  // namespace murmitron
