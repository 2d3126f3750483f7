// What the plugin framework builds: an instrument with MIDI in, two outputs, the whole sound
// kept in the host's state, and an editor outside the host's windows (the program's window).
#pragma once

#define DISTRHO_PLUGIN_BRAND "Murmitron"
#define DISTRHO_PLUGIN_NAME "Murmitron"
#define DISTRHO_PLUGIN_URI "urn:murmitron:instrument"
#define DISTRHO_PLUGIN_CLAP_ID "org.murmitron.instrument"
#define DISTRHO_PLUGIN_BRAND_ID Mrmt
#define DISTRHO_PLUGIN_UNIQUE_ID Mrmi

#define DISTRHO_PLUGIN_HAS_UI 1
#define DISTRHO_PLUGIN_HAS_EXTERNAL_UI 1
#define DISTRHO_UI_USER_RESIZABLE 0
#define DISTRHO_PLUGIN_IS_SYNTH 1
#define DISTRHO_PLUGIN_IS_RT_SAFE 1
#define DISTRHO_PLUGIN_NUM_INPUTS 0
#define DISTRHO_PLUGIN_NUM_OUTPUTS 2
#define DISTRHO_PLUGIN_WANT_MIDI_INPUT 1
#define DISTRHO_PLUGIN_WANT_STATE 1
#define DISTRHO_PLUGIN_WANT_FULL_STATE 1

#define DISTRHO_PLUGIN_LV2_CATEGORY "lv2:InstrumentPlugin"
#define DISTRHO_PLUGIN_VST3_CATEGORIES "Instrument|Synth|Stereo"
#define DISTRHO_PLUGIN_CLAP_FEATURES "instrument", "synthesizer", "stereo"
