// Read only by LeakSanitizer, in sanitizer builds of the programs (the window, the renderer, the
// fuzz targets): memory that system libraries keep for the whole run or lose on their own, which
// the program cannot free for them.
// - RtMidi's JACK client, when no JACK server runs, allocates a ring buffer on each attempt to
//   connect and frees only the last one.
// - libdbus keeps buffers of the session bus connection the windowing system opens.
// - The Vorbis decoder, fed a damaged Ogg header through the audio library, loses the block of
//   its codec setup that vorbis_info_init allocated: a few kilobytes per refused file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:jack_ringbuffer_create\n"
         "leak:libdbus-1.so\n"
         "leak:vorbis_info_init\n";
}
