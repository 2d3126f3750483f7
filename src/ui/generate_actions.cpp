#include "ui/generate_actions.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include "library/categories.h"
#include "library/generators.h"
#include "ui/main_window.h"

namespace murmitron {

void AddGenerateItems(MainWindow& window, QMenu* menu) {
  for (const library::Category& category : library::Categories()) {
    const QString name =
        QString::fromLatin1(category.Name.data(), static_cast<qsizetype>(category.Name.size()));
    const QString word =
        QString::fromLatin1(category.Short.data(), static_cast<qsizetype>(category.Short.size()));
    QAction* action = menu->addAction(name);
    action->setObjectName(QStringLiteral("Generate%1Action").arg(QString(name).remove('-')));
    QObject::connect(action, &QAction::triggered, &window, [&window, &category, word] {
      window.Guarded(
          [&window, &category] { library::Generate(window.Core(), category, window.Dice()()); },
          {QObject::tr("Generate %1").arg(word), StepName::Kind::kCommand});
    });
  }
}

}  // namespace murmitron
