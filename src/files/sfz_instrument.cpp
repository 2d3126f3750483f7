#include "files/sfz_instrument.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "files/sound_export.h"

namespace murmitron {
namespace {

constexpr int32_t kLowestKey = 0;
constexpr int32_t kHighestKey = 127;

}  // namespace

std::string EncodeSfzInstrument(std::span<const SfzSample> samples) {
  std::vector<int32_t> keys;
  for (const SfzSample& sample : samples) keys.push_back(sample.Key);
  // The keys each sample plays form one run, since the nearest key only grows with the key.
  std::vector<int32_t> low(samples.size(), kHighestKey + 1), high(samples.size(), kLowestKey - 1);
  for (int32_t key = kLowestKey; key <= kHighestKey; ++key) {
    const int32_t s = NearestKey(keys, key);
    low[s] = std::min(low[s], key);
    high[s] = std::max(high[s], key);
  }
  std::string text = "// Rendered by murmitron-render: one looped region per rendered key.\n";
  for (size_t s = 0; s < samples.size(); ++s) {
    const SfzSample& sample = samples[s];
    if (low[s] > high[s]) continue;  // a key given twice: its first sample plays it
    text += "<region> lokey=" + std::to_string(low[s]) + " hikey=" + std::to_string(high[s]) +
            " pitch_keycenter=" + std::to_string(sample.Key);
    if (const int32_t tune = -static_cast<int32_t>(std::lround(sample.Cents)); tune != 0) {
      text += " tune=" + std::to_string(tune);
    }
    if (const std::optional<PlayLoop>& loop = sample.Loop) {
      text += " loop_mode=loop_continuous loop_start=" + std::to_string(loop->First) +
              " loop_end=" + std::to_string(loop->Last);
    }
    // Last on its line, where a name with blanks still reads as one.
    text += " sample=" + sample.Name + '\n';
  }
  return text;
}

}  // namespace murmitron
