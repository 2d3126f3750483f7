// The value labels beside the controls and the two sample slots' name labels: their ids, initial
// captions, and the formats that turn a control's position into a label's text.
//
// X(Name, InitialCaption)
//   Most initial captions are the label's own format at the control's start position without the
//   trailing blanks; a few differ in wording or decimals until the control first moves. The signal
//   generator's frequency label starts as start-up leaves it (440 Hz). Texts are UTF-8: the degree
//   sign is the only character outside ASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "params/param_units.h"

// clang-format off
#define MURMITRON_LABELS(X) \
  X(FrequencyLabel, "Frequency: 22050Hz") \
  X(VolumeLabel,              "Volume: 50.0") \
  X(CrossFaderLabel,          "Cross Fader: [100/0]") \
  X(SampleFrequencyLabel,     "Frequency: 100.0%") \
  X(SilenceLengthLabel,       "Length: 0.227s, 10K") \
  X(PreOverdriveLabel,        "PreOverdrive: 1.0") \
  X(PostOverdriveLabel,       "PostOverdrive: 1.0") \
  X(WrapOverdriveLabel,       "WrapOverdrive: 1.0") \
  X(FeedBackDelayLabel,       "Delay: 79.819ms (3.520K)") \
  X(AdditionalSilenceLabel,   "Additional Silence : 0.0sec (0K)") \
  X(NoiseVolumeLabel,         "Volume: 0") \
  X(SineGeneratorVolumeLabel, "Volume: 50") \
  X(SineGeneratorFrequencyLabel, "Frequency: 440Hz (A-5+0)        ") \
  X(SineGeneratorRelativeFrequencyLabel, "Relative frequency: 100.0") \
  X(ShapeLabel,               "Shape: 1.000") \
  X(SineGeneratorPhaseLabel,  "Phase: 0\u00B0") \
  X(OscillatorsVolumeLabel,   "Volume: 100") \
  MURMITRON_ENVELOPE_LABELS(X, 1) \
  MURMITRON_ENVELOPE_LABELS(X, 2) \
  MURMITRON_ENVELOPE_LABELS(X, 3) \
  MURMITRON_LFO_LABELS(X, 1) \
  MURMITRON_LFO_LABELS(X, 2) \
  X(NoiseFrequencyLabel,      "Frequency: 2.0Hz") \
  X(NoiseAmplitudeLabel,      "Amplitude: 6.25") \
  X(NoiseBaseLabel,           "Base: 0.0") \
  X(ResonanceVolumeLabel,     "Volume: 100.0") \
  X(ResonanceFrequencyLabel,  "Frequency: 0Hz") \
  X(ResonanceCalmingSpeedLabel, "Calming speed: 0.063") \
  X(ResonanceCalmingDependenceLabel, "Calming dependence: 0.500") \
  X(SequencerSustainAngleLabel, "Sustain Angle: 0\u00B0") \
  X(SequencerDecayAngleLabel,   "Decay Angle: 0\u00B0") \
  X(SequencerAmplitudeLabel,    "Amplitude: 100.0%") \
  X(SequencerDecayLabel,        "Decay start: 50.0%") \
  X(SequencerAttackLengthLabel, "Attack length: 0%") \
  X(Sample1Name,                "No sample") \
  X(Sample2Name,                "No sample")

#define MURMITRON_ENVELOPE_LABELS(X, N) \
  X(Env##N##AttackLabel,     "Attack: 0.0%") \
  X(Env##N##SustainLabel,    "Sustain: 0.0%") \
  X(Env##N##FadeOutLabel,    "Fade Out: 70.3%") \
  X(Env##N##AmplitudeLabel,  "Amplitude: 100.0") \
  X(Env##N##BaseLabel,       "Base: 0.0") \
  X(Env##N##ShapeLabel,      "Shape: 1.000") \
  X(Env##N##IterationsLabel, "Iterations: 1")

#define MURMITRON_LFO_LABELS(X, N) \
  X(LFO##N##FrequencyLabel, "Frequency: 2.0Hz") \
  X(LFO##N##AmplitudeLabel, "Amplitude: 6.25") \
  X(LFO##N##BaseLabel,      "Base: 0.0")
// clang-format on

namespace murmitron {

enum class LabelId : int32_t {
#define MURMITRON_LABEL_ID(name, caption) name,
  MURMITRON_LABELS(MURMITRON_LABEL_ID)
#undef MURMITRON_LABEL_ID
};

inline constexpr int32_t kLabelCount = 0
#define MURMITRON_LABEL_COUNT(...) +1
    MURMITRON_LABELS(MURMITRON_LABEL_COUNT)
#undef MURMITRON_LABEL_COUNT
    ;

struct LabelInfo {
  std::string_view Name;
  std::string_view InitialCaption;
};

inline constexpr std::array<LabelInfo, kLabelCount> kLabelInfo = {{
#define MURMITRON_LABEL_INFO(name, caption) {#name, caption},
    MURMITRON_LABELS(MURMITRON_LABEL_INFO)
#undef MURMITRON_LABEL_INFO
}};

// Prefix + number + suffix, or prefix + number + infix + number + suffix. Blanks count.
struct LabelFormat {
  std::string_view Prefix;
  NumberFormat First;
  std::string_view Infix;
  NumberFormat Second;
  std::string_view Suffix;
};

constexpr LabelFormat Text(std::string_view prefix, NumberFormat number, std::string_view suffix) {
  return {prefix, number, {}, {}, suffix};
}
constexpr LabelFormat Text(std::string_view prefix, NumberFormat first, std::string_view infix,
                           NumberFormat second, std::string_view suffix) {
  return {prefix, first, infix, second, suffix};
}

std::string FormatLabel(const LabelFormat& format, int32_t p);

// Every label's text as the program starts: its initial caption.
std::array<std::string, kLabelCount> InitialLabels();

// The note (0..127, "C-0" .. "G-10") whose frequency is nearest to hz, the lower one on a tie,
// and hz minus that frequency.
struct NearestNote {
  int32_t Note = 0;
  int32_t Difference = 0;
};
NearestNote FindNearestNote(int32_t hz);
std::string NoteName(int32_t note);

// "Frequency: 440Hz (A-5+0)" and eight blanks.
std::string SineGeneratorFrequencyText(int32_t p);

// What the transport says while it plays at another rate than the sound's own: "Playing at
// 22050 Hz: an octave below the saved sound". Empty at kSampleRate.
std::string PlaybackRateNote(int32_t rate);

}  // namespace murmitron
