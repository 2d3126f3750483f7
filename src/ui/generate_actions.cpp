/*
 * Makes one QAction per library category, each generating a sound of that category by passing the
 * window's Guarded a command step named after the category, using the window's dice. The actions
 * are children of the window and are found again by object name, so each call after the first
 * returns the same ones.
 */
#include "ui/generate_actions.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QUndoStack>

#include "library/categories.h"
#include "library/generators.h"
#include "ui/main_window.h"

namespace murmitron {
namespace {

QString Text(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QAction* MakeAction(MainWindow& window, const library::Category& category,
                    const QString& objectName) {
  const QString word = Text(category.Short);
  auto* action = new QAction(Text(category.Name), &window);
  action->setObjectName(objectName);
  action->setData(Text(category.Name));
  QObject::connect(action, &QAction::triggered, &window, [&window, &category, word] {
    // Guarded gets the generation together with a step name made of "Generate" and the category's
    // short word.
    window.Guarded(
        [&window, &category] { library::Generate(window.Core(), category, window.Dice()()); },
        {QObject::tr("Generate %1").arg(word), StepName::Kind::kCommand});
    // The sound starts from a new preset, which counts as saved; a fresh sound saved nowhere is
    // not, so leaving it asks first.
    window.History().Stack().resetClean();
  });
  return action;
}

}  // namespace

QList<QAction*> GenerateActions(MainWindow& window) {
  QList<QAction*> actions;
  for (const library::Category& category : library::Categories()) {
    // Hyphens are dropped from the object name, so a category named "Pick-up" is looked up as
    // "GeneratePickupAction".
    const QString name =
        QStringLiteral("Generate%1Action").arg(Text(category.Name).remove(QLatin1Char('-')));
    auto* action = window.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    actions.push_back(action != nullptr ? action : MakeAction(window, category, name));
  }
  return actions;
}

void AddGenerateItems(MainWindow& window, QMenu* menu) {
  menu->addActions(GenerateActions(window));
}

}  // namespace murmitron
