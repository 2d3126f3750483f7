// What a control's value is and how people read it: its role, and the unit and scale of its
// positions. The parameter table names one of each for every control; the labels, the undo
// history, the mutation, the renderer's --set and --list-params and the widgets read them here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sample_buffer.h"

namespace murmitron {

// What a control's value is. Only sound settings go into presets, undo steps and variations.
enum class ParamRole : uint8_t {
  kSound,      // a setting of the sound
  kView,       // what is shown (oscillator, pattern, waveform view) or the saving format
  kTransport,  // the render switch, which the program's own flow sets
  kDevice,     // how a device is answered (the response to the MIDI keyboard)
  kStatus,     // a state the program shows: the rendering lamp, the progress, the peak flag
};

// How a number is computed from a control's position p.
enum class Notation : uint8_t {
  kNone,         // no number
  kInteger,      // (Offset + Scale * p) div Divisor, truncated toward zero
  kFixed,        // (Offset + Scale * p) / Divisor as a real, Decimals places, ties away from zero
  kResonanceHz,  // the resonance filter's frequency in Hz, Decimals places
};

struct NumberFormat {
  Notation Kind = Notation::kNone;
  int32_t Offset = 0;
  int32_t Scale = 1;
  int32_t Divisor = 1;
  int32_t Decimals = 0;
};

constexpr NumberFormat Whole(int32_t scale, int32_t divisor, int32_t offset = 0) {
  return {Notation::kInteger, offset, scale, divisor, 0};
}
constexpr NumberFormat Fixed(int32_t scale, int32_t divisor, int32_t decimals, int32_t offset = 0) {
  return {Notation::kFixed, offset, scale, divisor, decimals};
}
constexpr NumberFormat ResonanceHz(int32_t decimals) {
  return {Notation::kResonanceHz, 0, 1, 1, decimals};
}

// The scales that both the render and the texts for people depend on.
inline constexpr int32_t kFullGain = 256;  // the render's gains count 1/256
inline constexpr int32_t kOverdriveStepsPerGain = 16;  // Pre/PostOverdriveScrollBar
inline constexpr int32_t kWrapStepsPerGain = 32;       // WrapOverdriveScrollBar
inline constexpr int32_t kDelayStepSamples = 16;       // FeedBackDelayScrollBar
inline constexpr int32_t kResonanceStep = 16;          // ResonanceFrequencyBar, filter units
inline constexpr int32_t kSilenceSecondParts = 128;    // AdditionalSilenceScrollBar
inline constexpr int32_t kMsPerSecond = 1000;

// clang-format off
// X(Unit, Symbol, Number, Level): the symbol follows the number; a level sets how loud something is
// (a volume, an amplitude, a gain).
#define MURMITRON_UNITS(X) \
  X(kPlain,             "",   Whole(1, 1), false) \
  X(kOnOff,             "",   Whole(1, 1), false) \
  X(kChoice,            "",   Whole(1, 1), false) \
  X(kItem,              "",   Whole(1, 1), false) \
  X(kSources,           "",   Whole(1, 1), false) \
  X(kPercentOf256,      "%",  Fixed(100, 256, 1), false) \
  X(kPercentOf1000,     "%",  Fixed(1, 10, 1), false) \
  X(kPercentOf1024,     "%",  Fixed(100, 1024, 1), false) \
  X(kLevel,             "",   Whole(1, 1), true) \
  X(kLevelOf256,        "%",  Fixed(100, 256, 1), true) \
  X(kLevelOf1024,       "%",  Fixed(100, 1024, 1), true) \
  X(kLevelOf4096,       "%",  Fixed(100, 4096, 2), true) \
  X(kHz,                "Hz", Whole(1, 1), false) \
  X(kHzTimes5,          "Hz", Whole(5, 1), false) \
  X(kHzSixteenths,      "Hz", Fixed(1, 16, 1), false) \
  X(kResonanceSteps,    "Hz", ResonanceHz(1), false) \
  X(kGainSixteenths,    "x",  Fixed(1, kOverdriveStepsPerGain, 1), true) \
  X(kGainThirtySeconds, "x",  Fixed(1, kWrapStepsPerGain, 1), true) \
  X(kDelaySteps,        "ms", Fixed(kDelayStepSamples * kMsPerSecond, kSampleRate, 3), false) \
  X(kKiloSamples,       "K",  Whole(1, 1), false) \
  X(kSecondsOf128,      "s",  Fixed(1, kSilenceSecondParts, 2), false) \
  X(kRatioOf256,        "",   Fixed(1, 256, 3), false) \
  X(kRatioOf1024,       "",   Fixed(1, 1024, 3), false) \
  X(kCalming,           "",   Fixed(-1, 256, 3, 256), false) \
  X(kDegreesOf256,      "\u00B0", Fixed(360, 256, 0), false) \
  X(kDegreesOf90,       "\u00B0", Fixed(90, 256, 1), false)
// clang-format on

enum class ParamUnit : uint8_t {
#define MURMITRON_UNIT_ID(unit, ...) unit,
  MURMITRON_UNITS(MURMITRON_UNIT_ID)
#undef MURMITRON_UNIT_ID
};

struct UnitInfo {
  std::string_view Symbol;
  NumberFormat Number;
  bool Level;
};

inline constexpr UnitInfo kUnitInfo[] = {
#define MURMITRON_UNIT_INFO(unit, symbol, number, level) {symbol, number, level},
    MURMITRON_UNITS(MURMITRON_UNIT_INFO)
#undef MURMITRON_UNIT_INFO
};

constexpr const UnitInfo& Info(ParamUnit unit) { return kUnitInfo[static_cast<size_t>(unit)]; }

// The number for position p, without the symbol.
std::string FormatNumber(const NumberFormat& number, int32_t p);

// Fixed notation: at least one digit before the point, no point for 0 decimals, no grouping, a
// minus sign when the rounded value is below zero.
std::string FixedText(int64_t numerator, int64_t denominator, int32_t decimals);
std::string FixedText(double value, int32_t decimals);

double ResonanceFrequencyHz(int32_t p);

}  // namespace murmitron
