// How much of a recording's power lies above a frequency: the measure of the images a rate
// conversion leaves above the band the sound can hold.
#pragma once

#include <vector>

namespace murmitron {

// The share of the power above `edge` Hz, in decibels, from a Hann-windowed spectrum of the
// samples taken at `rate`.
double PowerAboveDb(const std::vector<double>& samples, double rate, double edge);

}  // namespace murmitron
