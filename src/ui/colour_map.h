// Colours for levels: a perceptually uniform map from black through purple and orange to pale
// yellow, whose lightness rises evenly, so equal steps in level look equal, in grey too.
#pragma once

#include <QRgb>

namespace murmitron {

// t from 0 (the quietest) to 1 (the loudest); held to that range.
QRgb LevelColour(double t);

}  // namespace murmitron
