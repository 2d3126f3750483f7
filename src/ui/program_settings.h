// Where the window keeps what it remembers between runs (the recent presets, the browser's state
// and favourites): the user's configuration folder, under the program's name.
#pragma once

#include <QSettings>

namespace murmitron {

class ProgramSettings : public QSettings {
 public:
  ProgramSettings() : QSettings(QStringLiteral("Murmitron"), QStringLiteral("Murmitron")) {}
};

}  // namespace murmitron
