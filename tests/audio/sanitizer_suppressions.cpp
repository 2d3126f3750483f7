// Built into the device tests; read only by the sanitizers, for what happens inside the system's
// JACK and RtMidi libraries, which the sanitizers cannot see into.
//
// ThreadSanitizer: two hand-overs go through synchronisation of JACK's own.
// - The server passes each period's samples from the program's client thread to the test's
//   recorder through futexes in shared memory, so the recorder's reads of its input port look
//   unordered with the program's writes. Only that test-side reader is exempted; the program's
//   own callbacks stay checked.
// - libjack's lock-free ring buffer (RtMidi's JACK output uses it) orders its reads and writes
//   with barriers of its own.
extern "C" const char* __tsan_default_suppressions() {
  return "race:murmitron::JackRecorder::Process\n"
         "race:jack_ringbuffer_\n";
}

// LeakSanitizer: RtMidi's JACK output, when no server runs, allocates a new ring buffer each
// time it tries to connect (once when created, again on every port count) and frees only the
// last one.
extern "C" const char* __lsan_default_suppressions() { return "leak:jack_ringbuffer_create\n"; }
