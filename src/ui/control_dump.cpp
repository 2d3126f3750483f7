#include "ui/control_dump.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTextStream>

#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace murmitron {

QString DescribeControls(const MainWindow& window, const QStringList& errors) {
  QString text;
  QTextStream out(&text);
  out << "platform=" << QGuiApplication::platformName() << '\n';
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if (const std::optional<int32_t> shown = window.Widgets().Shown(id)) {
      out << FromView(Info(id).Name) << '=' << *shown << '\n';
    }
  }
  for (size_t i = 0; i < kLabelCount; ++i) {
    if (const QLabel* label = window.ValueLabel(static_cast<LabelId>(i))) {
      out << FromView(kLabelInfo[i].Name) << '=' << label->text() << '\n';
    }
  }
  for (const QString& error : errors) out << "error=" << error << '\n';
  return text;
}

bool WriteControlDump(const MainWindow& window, const QStringList& errors, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = DescribeControls(window, errors).toUtf8();
  return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace murmitron
