// The presets a browser offers: what a library folder holds, filed by category, the search over
// it and the user's favourites. Paths and names only: no file is read, no toolkit used, so the
// browser's panel shows what this finds and the listing is tested and timed on its own.
#pragma once

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace murmitron::library {

struct PresetEntry {
  std::filesystem::path Path;  // absolute
  std::string Name;            // the file's name without ".mrp": what a browser shows
  std::string Category;        // its folder below the library's, '/' between; empty at the top
};

// Every preset file under root, at any depth, following links to folders but never round in a
// circle, sorted by category, then by name, ignoring the case of ASCII letters. A folder that
// is missing or unreadable lists nothing; unreadable folders inside it are passed over.
std::vector<PresetEntry> ListPresetFolder(const std::filesystem::path& root);
// The given files as entries, in the given order, each filed under the name of the folder it
// stands in; those that are no files (gone, or folders) are left out. A file named otherwise
// than NAME.mrp (a preset the user opened under another name) shows its whole name.
std::vector<PresetEntry> ListPresetFiles(std::span<const std::filesystem::path> paths);

// Whether every word of the search text (words split at blanks) is found in the name or the
// category, ignoring the case of ASCII letters. An empty text matches everything.
bool MatchesSearch(const PresetEntry& entry, std::string_view text);
std::vector<PresetEntry> FilterPresets(std::span<const PresetEntry> entries, std::string_view text);

// The entries as a tree of categories: each run of entries of one category, in their order.
// Entries at the top of their library (no category) are a group with an empty category.
struct CategoryGroup {
  std::string Category;
  std::span<const PresetEntry> Entries;
};
std::vector<CategoryGroup> GroupByCategory(std::span<const PresetEntry> entries);
// The categories that hold presets, each once, sorted ignoring case; the top is none.
std::vector<std::string> CategoriesOf(std::span<const PresetEntry> entries);

// The preset files the user starred: a set of paths.
class Favourites {
 public:
  Favourites() = default;
  explicit Favourites(std::set<std::string> paths) : paths_(std::move(paths)) {}
  bool Contains(const std::string& path) const { return paths_.contains(path); }
  // Stars or unstars the preset.
  void Toggle(const std::string& path);
  const std::set<std::string>& Paths() const { return paths_; }

 private:
  std::set<std::string> paths_;
};
// The starred files that are there, by category, then by name, as a library's are.
std::vector<PresetEntry> ListFavourites(const Favourites& favourites);

}  // namespace murmitron::library
