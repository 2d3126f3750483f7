// Numbers for people. Rational values are rounded exactly in integers, so a tie such as 6.25 to
// one decimal always goes away from zero, whatever binary fractions would make of it.
#include "params/param_units.h"

#include <cmath>
#include <cstdlib>

#include "engine/arith.h"

namespace murmitron {
namespace {

// The resonance filter's coefficient for position p is (16 p)^2 / 32768 * 0.0001; its frequency
// in Hz is the one at which that coefficient makes the filter ring at 44100 samples per second.
constexpr double kResonanceScale = 32768.0;
constexpr double kResonanceCoefficient = 0.0001;

int64_t PowerOfTen(int32_t exponent) {
  int64_t power = 1;
  for (int32_t i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// units counts 10^-decimals.
std::string UnitsText(int64_t units, int32_t decimals) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (decimals > 0) {
    const size_t places = static_cast<size_t>(decimals);
    if (digits.size() <= places) digits = std::string(places + 1 - digits.size(), '0') + digits;
    const size_t point = digits.size() - places;
    digits = digits.substr(0, point) + "." + digits.substr(point);
  }
  return units < 0 ? "-" + digits : digits;
}

}  // namespace

std::string FormatNumber(const NumberFormat& number, int32_t p) {
  const int64_t numerator = number.Offset + static_cast<int64_t>(number.Scale) * p;
  switch (number.Kind) {
    case Notation::kNone:
      return {};
    case Notation::kInteger:
      return std::to_string(numerator / number.Divisor);
    case Notation::kFixed:
      return FixedText(numerator, number.Divisor, number.Decimals);
    case Notation::kResonanceHz:
      return FixedText(ResonanceFrequencyHz(p), number.Decimals);
  }
  return {};
}

std::string FixedText(int64_t numerator, int64_t denominator, int32_t decimals) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const int64_t scaled = std::llabs(numerator) * PowerOfTen(decimals);
  const int64_t divisor = std::llabs(denominator);
  // Adding half the divisor before truncating rounds a tie up, away from zero.
  const int64_t units = (2 * scaled + divisor) / (2 * divisor);
  return UnitsText(negative ? -units : units, decimals);
}

std::string FixedText(double value, int32_t decimals) {
  // std::round takes halves away from zero.
  const double units = std::round(value * static_cast<double>(PowerOfTen(decimals)));
  return UnitsText(static_cast<int64_t>(units), decimals);
}

double ResonanceFrequencyHz(int32_t p) {
  const int64_t step = static_cast<int64_t>(kResonanceStep) * p;
  const double squared = static_cast<double>(step * step);
  return std::sqrt(squared / kResonanceScale * kResonanceCoefficient) * kSampleRate / (2.0 * kPi);
}

}  // namespace murmitron
