// Bringing a finished export to a level: its sample peak to a dBFS value, or its integrated
// loudness to a LUFS value under a true-peak ceiling, with a limiter only where the ceiling
// would otherwise be passed.
#pragma once

#include <cstdint>
#include <vector>

namespace murmitron {

// Scales `samples` (full scale 1.0) so that the largest magnitude is `dbfs`; silence stays.
void MatchPeak(std::vector<float>& samples, double dbfs);

// Scales `samples` at `rate` to `lufs` of integrated loudness; where the true peak would pass
// `ceilingDbtp`, a look-ahead limiter holds the peaks down and the gain is found again, so that
// the result reads the target (within a few hundredths of a LU) and stays under the ceiling. A
// sound the meter cannot read at all (digital silence) stays as it is.
void MatchLoudness(std::vector<float>& samples, int32_t rate, double lufs, double ceilingDbtp);

// Holds every sample's magnitude at or under `threshold`: the gain falls before a peak (look-ahead)
// and comes back smoothly after it.
void LimitPeaks(std::vector<float>& samples, int32_t rate, double threshold);

}  // namespace murmitron
