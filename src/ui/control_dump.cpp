#include "ui/control_dump.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTextStream>

#include "core/control_listing.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace murmitron {

QString DescribeControls(const MainWindow& window, const QStringList& errors) {
  QString text;
  QTextStream out(&text);
  out << "platform=" << QGuiApplication::platformName() << '\n';
  // The title as the window shows it, the mark of unsaved changes in place.
  QString title = window.windowTitle();
  title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
  out << "title=" << title << '\n';
  out << FromView(ControlValueLines([&window](ParamId id) { return window.Widgets().Shown(id); },
                                    [&window](LabelId id) -> std::optional<std::string> {
                                      const QLabel* label = window.ValueLabel(id);
                                      if (label == nullptr) return std::nullopt;
                                      return label->text().toStdString();
                                    }));
  for (const QString& error : errors) out << "error=" << error << '\n';
  return text;
}

QString DescribeGeometry(MainWindow& window) {
  QString text;
  QTextStream out(&text);
  // The page a widget was laid out on, -1 for the window's own parts around the pages.
  auto describe = [&window, &out](const QWidget* widget, int page) {
    const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    out << widget->objectName() << ".geometry=" << place.x() << ',' << place.y() << ','
        << place.width() << ',' << place.height() << '\n';
    out << widget->objectName() << ".page=" << page << '\n';
  };
  QTabWidget* tabs = window.Tabs();
  const int shown = tabs->currentIndex();
  // Every named widget: the controls, the value labels, the fixed captions, the buttons. Each is
  // described while its page is shown; those outside the pages on the first pass.
  QSet<QString> done;
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
      const QString name = widget->objectName();
      if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || done.contains(name) ||
          !widget->isVisible()) {
        continue;
      }
      const bool onPage = tabs->widget(page)->isAncestorOf(widget);
      describe(widget, onPage ? page : -1);
      done.insert(name);
    }
  }
  tabs->setCurrentIndex(shown);
  QCoreApplication::processEvents();
  return text;
}

bool WriteControlDump(MainWindow& window, const QStringList& errors, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = (DescribeControls(window, errors) + DescribeGeometry(window)).toUtf8();
  return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace murmitron
