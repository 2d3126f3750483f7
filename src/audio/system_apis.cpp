/*
 * Gives the MIDI systems to try: the one asked for, else every compiled one.
 */
#include "audio/system_apis.h"

namespace murmitron {

std::vector<RtMidi::Api> MidiApisToTry(RtMidi::Api api) {
  if (api != RtMidi::UNSPECIFIED) return {api};
  std::vector<RtMidi::Api> apis;
  RtMidi::getCompiledApi(apis);
  return apis;
}

}  // namespace murmitron
