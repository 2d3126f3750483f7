#include "ui/recent_presets.h"

#include <QDir>
#include <QFileInfo>

#include "ui/program_settings.h"

namespace murmitron {
namespace {

const QString kRecentKey = QStringLiteral("RecentPresets");

}  // namespace

RecentPresets::RecentPresets() {
  const QStringList stored = ProgramSettings().value(kRecentKey).toStringList();
  // A hand-edited file may hold relative names, repeats or too many: the list is rebuilt from
  // the oldest, as if each had been opened in turn.
  for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
    if (it->isEmpty()) continue;
    const QString path = Normalized(*it);
    paths_.removeAll(path);
    paths_.prepend(path);
  }
  while (paths_.size() > kCapacity) paths_.removeLast();
}

QString RecentPresets::Normalized(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void RecentPresets::Add(const QString& path) {
  const QString normal = Normalized(path);
  paths_.removeAll(normal);
  paths_.prepend(normal);
  while (paths_.size() > kCapacity) paths_.removeLast();
  Save();
}

void RecentPresets::Remove(const QString& path) {
  if (paths_.removeAll(Normalized(path)) > 0) Save();
}

void RecentPresets::Clear() {
  paths_.clear();
  Save();
}

void RecentPresets::Save() const { ProgramSettings().setValue(kRecentKey, paths_); }

}  // namespace murmitron
