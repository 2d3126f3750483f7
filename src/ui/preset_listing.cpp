/*
 * Finds the factory and user preset folders and converts paths between Qt strings and the file
 * system's encoding. The favourites and the added user folders live in ProgramSettings as string
 * lists; the favourites become native paths as they are read and go back to strings as they are
 * stored.
 */
#include "ui/preset_listing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/program_settings.h"

namespace murmitron {
namespace {

const QString kFavouritesKey = QStringLiteral("PresetBrowser/Favourites");
const QString kUserFoldersKey = QStringLiteral("PresetBrowser/UserFolders");

}  // namespace

QString FactoryPresetFolder() {
  const QString installed = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral(MURMITRON_INSTALLED_PRESETS));
  // The installed folder is relative to the executable's folder, and cleanPath removes its ".."
  // parts; when it is not a folder, the source-tree path is returned without any check.
  if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
  return QStringLiteral(MURMITRON_SOURCE_PRESETS);
}

QString UserPresetFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Murmitron/presets");
}

QString FromPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

library::Favourites KeptFavourites() {
  std::set<std::string> paths;
  for (const QString& path : ProgramSettings().value(kFavouritesKey).toStringList()) {
    // Collecting into a set means a path stored twice becomes one favourite.
    paths.insert(ToPath(path).native());
  }
  return library::Favourites(std::move(paths));
}

void KeepFavourites(const library::Favourites& favourites) {
  QStringList paths;
  for (const std::string& path : favourites.Paths()) paths.push_back(FromPath(path));
  ProgramSettings().setValue(kFavouritesKey, paths);
}

QStringList AddedUserFolders() { return ProgramSettings().value(kUserFoldersKey).toStringList(); }

void AddUserFolder(const QString& folder) {
  QStringList folders = AddedUserFolders();
  // Folders are stored absolute and cleaned. Given from the same working folder, "presets/../mine"
  // and "mine" count as one, so the second is not added.
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (folders.contains(clean)) return;
  folders.push_back(clean);
  ProgramSettings().setValue(kUserFoldersKey, folders);
}

}  // namespace murmitron
