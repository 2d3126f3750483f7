/*
 * Lists and filters preset files by path alone. ListPresetFolder walks a folder, and
 * ListPresetFiles and ListFavourites take given paths; both turn each file into a PresetEntry
 * through EntryFor. The search, grouping and category lists then work on those entries. Name and
 * category ordering share one case-folding comparison, so the sort and the category list agree.
 */
#include "library/preset_listing.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace murmitron::library {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPresetSuffix = ".mrp";

// The cast to unsigned char keeps std::tolower from seeing a negative char, which it does not
// accept.
char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::ranges::equal(text.substr(text.size() - end.size()), end,
                            [](char a, char b) { return Folded(a) == Folded(b); });
}

// Searching for an empty word yields an empty range even though it matches, so an empty word is
// counted as found separately.
bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  return !std::ranges::search(text, word, [](char a, char b) { return Folded(a) == Folded(b); })
              .empty() ||
         word.empty();
}

// Negative, zero or positive as a sorts before, with or after b.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  // If a runs out first it is a prefix of b, or equal, and sorts first. Otherwise the first folded
  // bytes that differ decide: "bass" before "Bassline", "kick" after "Hat".
  const auto [left, right] =
      std::ranges::mismatch(a, b, [](char x, char y) { return Folded(x) == Folded(y); });
  if (left == a.end()) return right == b.end() ? 0 : -1;
  if (right == b.end()) return 1;
  return static_cast<unsigned char>(Folded(*left)) - static_cast<unsigned char>(Folded(*right));
}

bool IsPresetName(const fs::path& path) {
  return EndsWithIgnoringCase(path.filename().native(), kPresetSuffix);
}

void SortByCategoryAndName(std::vector<PresetEntry>& entries) {
  std::ranges::sort(entries, [](const PresetEntry& a, const PresetEntry& b) {
    if (const int order = CompareIgnoringCase(a.Category, b.Category); order != 0) return order < 0;
    return CompareIgnoringCase(a.Name, b.Name) < 0;
  });
}

PresetEntry EntryFor(const fs::path& path, std::string category) {
  std::string name = path.filename().native();
  // The suffix is cut only when it is there in any case: "Deep.MRP" shows as "Deep", while
  // "Deep.wav" keeps its whole name.
  if (IsPresetName(path)) name.resize(name.size() - kPresetSuffix.size());
  return {path, std::move(name), std::move(category)};
}

}  // namespace

std::vector<PresetEntry> ListPresetFolder(const fs::path& root) {
  std::vector<PresetEntry> entries;
  std::error_code error;
  // The walk starts from a normalized absolute path, so every entry's Path is absolute and
  // categories are measured from the same root.
  const fs::path top = fs::absolute(root, error).lexically_normal();
  fs::recursive_directory_iterator it(top,
                                      fs::directory_options::follow_directory_symlink |
                                          fs::directory_options::skip_permission_denied,
                                      error);
  if (error) return entries;
  // A link to a folder already seen (one that holds it, say) would list it again, or forever.
  std::set<fs::path> folders = {fs::canonical(top, error)};
  for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::directory_entry& found = *it;
    if (found.is_directory(error)) {
      const bool linked = found.is_symlink(error);
      // Only a link to a folder already seen is left unentered; a real folder is always walked.
      if (!folders.insert(fs::canonical(found.path(), error)).second && linked) {
        it.disable_recursion_pending();
      }
      continue;
    }
    // Both checks are needed: the name must end in ".mrp" in any case, and the entry must be a
    // file, so a folder named "x.mrp" is skipped.
    if (!IsPresetName(found.path()) || !found.is_regular_file(error)) continue;
    // The path from the root with '/' between folders: root/Drums/Kick/a.mrp files under
    // "Drums/Kick", and a file at the root gives ".", which becomes empty.
    std::string category = found.path().parent_path().lexically_relative(top).generic_string();
    if (category == ".") category.clear();
    entries.push_back(EntryFor(found.path(), std::move(category)));
  }
  SortByCategoryAndName(entries);
  return entries;
}

std::vector<PresetEntry> ListPresetFiles(std::span<const fs::path> paths) {
  std::vector<PresetEntry> entries;
  for (const fs::path& path : paths) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) continue;
    const fs::path file = fs::absolute(path, error).lexically_normal();
    // Unlike the folder walk, only the nearest folder's name is used: /a/Drums/Kick/x.mrp files
    // under "Kick". The list is not sorted here.
    entries.push_back(EntryFor(file, file.parent_path().filename().native()));
  }
  return entries;
}

bool MatchesSearch(const PresetEntry& entry, std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  for (size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
    // find_first_of gives npos for the last word, so the end is clamped to the text's size.
    const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // Every word must be found, each in the name or the category: "kick deep" needs both "kick"
    // and "deep".
    if (!ContainsIgnoringCase(entry.Name, word) && !ContainsIgnoringCase(entry.Category, word)) {
      return false;
    }
    start = text.find_first_not_of(kBlanks, end);
  }
  return true;
}

std::vector<PresetEntry> FilterPresets(std::span<const PresetEntry> entries,
                                       std::string_view text) {
  std::vector<PresetEntry> kept;
  std::ranges::copy_if(entries, std::back_inserter(kept),
                       [text](const PresetEntry& entry) { return MatchesSearch(entry, text); });
  return kept;
}

std::vector<CategoryGroup> GroupByCategory(std::span<const PresetEntry> entries) {
  std::vector<CategoryGroup> groups;
  size_t start = 0;
  // Running i up to the size flushes the last run; empty input makes no group. Groups split on
  // exact inequality of categories, so entries with the same category must be adjacent, and the
  // spans point into the input, which must outlive them.
  for (size_t i = 1; i <= entries.size(); ++i) {
    if (i == entries.size() || entries[i].Category != entries[start].Category) {
      groups.push_back({entries[start].Category, entries.subspan(start, i - start)});
      start = i;
    }
  }
  return groups;
}

std::vector<std::string> CategoriesOf(std::span<const PresetEntry> entries) {
  std::vector<std::string> categories;
  for (const PresetEntry& entry : entries) {
    if (!entry.Category.empty()) categories.push_back(entry.Category);
  }
  std::ranges::sort(categories, [](const std::string& a, const std::string& b) {
    return CompareIgnoringCase(a, b) < 0;
  });
  // unique drops only repeats that stand next to each other and are equal byte for byte.
  const auto [first, last] = std::ranges::unique(categories);
  categories.erase(first, last);
  return categories;
}

void Favourites::Toggle(const std::string& path) {
  // erase returns 0 when the path was absent, so it is added; toggling twice leaves the set as it
  // was.
  if (paths_.erase(path) == 0) paths_.insert(path);
}

std::vector<PresetEntry> ListFavourites(const Favourites& favourites) {
  const std::vector<fs::path> paths(favourites.Paths().begin(), favourites.Paths().end());
  // ListPresetFiles drops paths that are no longer files, and the result is sorted as a folder
  // listing is.
  std::vector<PresetEntry> entries = ListPresetFiles(paths);
  SortByCategoryAndName(entries);
  return entries;
}

}  // namespace murmitron::library
