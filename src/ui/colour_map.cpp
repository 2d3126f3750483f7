#include "ui/colour_map.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace murmitron {
namespace {

// Eleven evenly spaced stops of the map; between them the colour is interpolated.
constexpr std::array<QRgb, 11> kStops = {
    0x000004, 0x160b39, 0x420a68, 0x6a176e, 0x932667, 0xbc3754,
    0xdd513a, 0xf37819, 0xfca50a, 0xf6d746, 0xfcffa4,
};

int Mix(int a, int b, double f) { return static_cast<int>(std::lround(a + (b - a) * f)); }

}  // namespace

QRgb LevelColour(double t) {
  const double position = std::clamp(t, 0.0, 1.0) * (kStops.size() - 1);
  const size_t low = std::min(static_cast<size_t>(position), kStops.size() - 2);
  const double f = position - static_cast<double>(low);
  const QRgb a = kStops[low];
  const QRgb b = kStops[low + 1];
  return qRgb(Mix(qRed(a), qRed(b), f), Mix(qGreen(a), qGreen(b), f), Mix(qBlue(a), qBlue(b), f));
}

}  // namespace murmitron
