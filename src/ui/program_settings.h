// Where the window keeps what it remembers between runs (~/.config/Murmitron/Murmitron.conf).
#pragma once

#include <QSettings>
#include <QString>

namespace murmitron {

inline QSettings ProgramSettings() {
  return QSettings(QStringLiteral("Murmitron"), QStringLiteral("Murmitron"));
}

}  // namespace murmitron
