#include "ui/preset_listing.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "ui/program_settings.h"

namespace murmitron {
namespace {

const QString kPresetSuffix = QStringLiteral(".mrp");
const QString kFavouritesKey = QStringLiteral("PresetBrowser/Favourites");
const QString kUserFoldersKey = QStringLiteral("PresetBrowser/UserFolders");

PresetEntry EntryFor(const QFileInfo& file, const QString& category) {
  QString name = file.fileName();
  if (name.endsWith(kPresetSuffix, Qt::CaseInsensitive)) name.chop(kPresetSuffix.size());
  return {file.absoluteFilePath(), name, category};
}

}  // namespace

QString FactoryPresetFolder() {
  const QString installed = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral(MURMITRON_INSTALLED_PRESETS));
  if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
  return QStringLiteral(MURMITRON_SOURCE_PRESETS);
}

QString UserPresetFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Murmitron/presets");
}

QList<PresetEntry> ListPresetFolder(const QString& root) {
  QList<PresetEntry> entries;
  const QDir top(root);
  QDirIterator files(root, {QLatin1Char('*') + kPresetSuffix}, QDir::Files | QDir::Readable,
                     QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  while (files.hasNext()) {
    const QFileInfo file = files.nextFileInfo();
    QString category = top.relativeFilePath(file.absolutePath());
    if (category == QLatin1String(".")) category.clear();
    entries.push_back(EntryFor(file, category));
  }
  std::sort(entries.begin(), entries.end(), [](const PresetEntry& a, const PresetEntry& b) {
    if (const int order = a.Category.compare(b.Category, Qt::CaseInsensitive); order != 0) {
      return order < 0;
    }
    return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
  });
  return entries;
}

QList<PresetEntry> ListPresetFiles(const QStringList& paths) {
  QList<PresetEntry> entries;
  for (const QString& path : paths) {
    const QFileInfo file(path);
    if (file.isFile()) entries.push_back(EntryFor(file, file.dir().dirName()));
  }
  return entries;
}

bool MatchesSearch(const PresetEntry& entry, const QString& text) {
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!entry.Name.contains(word, Qt::CaseInsensitive) &&
        !entry.Category.contains(word, Qt::CaseInsensitive)) {
      return false;
    }
  }
  return true;
}

QList<PresetEntry> FilterPresets(const QList<PresetEntry>& entries, const QString& text) {
  QList<PresetEntry> kept;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
               [&text](const PresetEntry& entry) { return MatchesSearch(entry, text); });
  return kept;
}

Favourites::Favourites() : paths_(ProgramSettings().value(kFavouritesKey).toStringList()) {}

bool Favourites::Contains(const QString& path) const { return paths_.contains(path); }

void Favourites::Toggle(const QString& path) {
  if (paths_.removeAll(path) == 0) paths_.push_back(path);
  ProgramSettings().setValue(kFavouritesKey, paths_);
}

QStringList AddedUserFolders() { return ProgramSettings().value(kUserFoldersKey).toStringList(); }

void AddUserFolder(const QString& folder) {
  QStringList folders = AddedUserFolders();
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (folders.contains(clean)) return;
  folders.push_back(clean);
  ProgramSettings().setValue(kUserFoldersKey, folders);
}

}  // namespace murmitron
