// Read only by LeakSanitizer, in sanitizer builds: memory that system libraries keep for the
// whole run and never give back, which the program cannot free for them.
// - RtMidi's JACK client, when no JACK server runs, allocates a ring buffer on each attempt to
//   connect and frees only the last one.
// - libdbus keeps buffers of the session bus connection the windowing system opens.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:jack_ringbuffer_create\n"
         "leak:libdbus-1.so\n";
}
