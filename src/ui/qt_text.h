// The program's texts (UTF-8 string views from its tables) as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace murmitron {

// The window's title ends with it, and the error and question boxes carry it as caption.
inline const QString kProgramName = QStringLiteral("Murmitron");

inline QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace murmitron
