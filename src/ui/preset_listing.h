// The presets the browser offers: the library folders, what they hold, the search over it and
// the user's favourites. No widgets, so it is tested and timed on its own.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace murmitron {

// Where the browser's presets come from, in the order of its tabs.
enum class PresetSource { kFactory, kUser, kRecent, kFavourites };
inline constexpr int kPresetSourceCount = 4;

struct PresetEntry {
  QString Path;      // absolute
  QString Name;      // the file's name without ".mrp": what the browser shows
  QString Category;  // the folder it stands in, relative to its library; empty at the top
};

// The presets that come with the program: installed beside it (<bin>/../share/murmitron/presets),
// or, for a program run from its build folder, those of the source tree.
QString FactoryPresetFolder();
// The user's own library in the user's data folder (~/.local/share/Murmitron/presets); the
// folder is made when a preset is first saved there.
QString UserPresetFolder();

// Every preset file under root, at any depth, sorted by category, then by name, ignoring case.
// A folder that is missing or unreadable lists nothing.
QList<PresetEntry> ListPresetFolder(const QString& root);
// The given files as entries, in the given order, each filed under the name of the folder it
// stands in; those that no longer exist are left out.
QList<PresetEntry> ListPresetFiles(const QStringList& paths);

// Whether every word of the search text is found in the name or the category, ignoring case.
// An empty text matches everything.
bool MatchesSearch(const PresetEntry& entry, const QString& text);
QList<PresetEntry> FilterPresets(const QList<PresetEntry>& entries, const QString& text);

// The preset files the user starred, kept in the settings between runs.
class Favourites {
 public:
  Favourites();  // as the settings hold them
  bool Contains(const QString& path) const;
  // Stars or unstars the preset; saved at once.
  void Toggle(const QString& path);
  const QStringList& Paths() const { return paths_; }

 private:
  QStringList paths_;
};

// The folders the user added to the User source, beside UserPresetFolder, kept in the settings.
QStringList AddedUserFolders();
void AddUserFolder(const QString& folder);

}  // namespace murmitron
