// Where the browser's presets come from: the library folders and what the settings keep of the
// browser (the favourites, the folders the user added). What the folders hold, the search and
// the tree's categories are the library's (library/preset_listing.h).
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

#include "library/preset_listing.h"

namespace murmitron {

// Where the browser's presets come from, in the order of its tabs.
enum class PresetSource { kFactory, kUser, kRecent, kFavourites };
inline constexpr int kPresetSourceCount = 4;

// The presets that come with the program: installed beside it (<bin>/../share/murmitron/presets),
// or, for a program run from its build folder, those of the source tree.
QString FactoryPresetFolder();
// The user's own library in the user's data folder (~/.local/share/Murmitron/presets); the
// folder is made when a preset is first saved there.
QString UserPresetFolder();

// A file's name as the window shows it and as the file system takes it.
QString FromPath(const std::filesystem::path& path);
std::filesystem::path ToPath(const QString& path);

// The preset files the user starred, as the settings keep them between runs.
library::Favourites KeptFavourites();
void KeepFavourites(const library::Favourites& favourites);

// The folders the user added to the User source, beside UserPresetFolder, kept in the settings.
QStringList AddedUserFolders();
void AddUserFolder(const QString& folder);

}  // namespace murmitron
