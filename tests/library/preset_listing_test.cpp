// The browser's listing without a window: a library folder as a sound designer files it, with
// things in it that are no presets and a link that leads back up, the search and its words,
// the tree of categories and the favourites.
#include "library/preset_listing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

namespace murmitron::library {
namespace {

namespace fs = std::filesystem;

class PresetListingTest : public ::testing::Test {
 protected:
  // Each test gets a fresh, empty folder of its own.
  void SetUp() override {
    // mkdtemp fills in the XXXXXX part in place, so the name has to be a writable string and
    // name.data() is passed to it.
    std::string name = (fs::temp_directory_path() / "preset_listing_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  // remove_all deletes a symlink without following it. The link back to the root is therefore not
  // walked again, and the folder a link points to outside root_ is not deleted here.
  void TearDown() override { fs::remove_all(root_); }

  // Parent folders are created first. The single byte only makes the file exist, because its
  // contents are never read.
  void Write(const std::string& file) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file).put('x');
  }

  fs::path root_;
};

// Joins category and name as "Category|Name" so one EXPECT_EQ checks order and both fields. A
// root-level preset gives a leading "|".
std::vector<std::string> Names(const std::vector<PresetEntry>& entries) {
  std::vector<std::string> names;
  for (const PresetEntry& entry : entries) names.push_back(entry.Category + '|' + entry.Name);
  return names;
}

// The expected listing shows the rules. Only files ending in .mrp count, in any letter case, and
// the extension is dropped from Name. Category is the folder path below the root, and files in the
// root itself get an empty category. Text files, names ending in "~" and folders named like
// presets are left out. The link back to the root adds no second copy. Entries are sorted by
// category and then by name.
TEST_F(PresetListingTest, ListsPresetFilesByCategoryAndNameAtAnyDepth) {
  for (const char* file :
       {"Kick/Kick - Deep 808.mrp", "Kick/kick - soft.mrp", "Laser/Laser - Zap.MRP",
        "Pad/Pad - Glass Choir.mrp", "Pad/Warm/Pad - Slow Tape.mrp", "Loose one.mrp",
        "Kick/notes.txt", "Kick/Kick - Deep 808.mrp~"}) {
    Write(file);
  }
  fs::create_directory(root_ / "Folder.mrp");             // a folder is no preset
  fs::create_directory_symlink(root_, root_ / "Pad/Up");  // round in a circle
  const std::vector<PresetEntry> entries = ListPresetFolder(root_);
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"|Loose one", "Kick|Kick - Deep 808", "Kick|kick - soft",
                                      "Laser|Laser - Zap", "Pad|Pad - Glass Choir",
                                      "Pad/Warm|Pad - Slow Tape"}));
  // Path keeps the full path under root_, extension included, while Name does not.
  EXPECT_EQ(entries[1].Path, root_ / "Kick/Kick - Deep 808.mrp");
  // Each category comes once, in listing order. The empty root category is not among them.
  EXPECT_EQ(CategoriesOf(entries), (std::vector<std::string>{"Kick", "Laser", "Pad", "Pad/Warm"}));
  // A folder that does not exist, or a path to a file, lists nothing.
  EXPECT_TRUE(ListPresetFolder(root_ / "nowhere").empty());
  EXPECT_TRUE(ListPresetFolder(root_ / "Loose one.mrp").empty());

  // A link to a folder elsewhere is followed.
  const fs::path elsewhere = root_.string() + "-elsewhere";
  // This folder lies beside root_, not inside it, so TearDown would not delete it. That is why it
  // is removed at the end of this test.
  fs::create_directories(elsewhere / "Bass");
  std::ofstream(elsewhere / "Bass/Bass - Sub.mrp").put('x');
  fs::create_directory_symlink(elsewhere, root_ / "Linked");
  // Index 4 because "Linked/Bass" sorts after "Laser" and before "Pad".
  EXPECT_EQ(Names(ListPresetFolder(root_))[4], "Linked/Bass|Bass - Sub");
  fs::remove_all(elsewhere);
}

// ListPresetFiles keeps the order it is given. It drops paths that are missing or are folders, and
// it accepts other extensions, keeping them in Name. The "Kick/.." path comes back as the plain
// path, which shows it is resolved.
TEST_F(PresetListingTest, NamedFilesKeepTheirOrderAndThoseGoneAreLeftOut) {
  Write("Kick/Kick - Deep 808.mrp");
  Write("Laser/Laser - Zap.mrp");
  Write("Kick/Kick - Old.preset");
  fs::create_directory(root_ / "Folder.mrp");
  const std::vector<fs::path> paths = {
      root_ / "Laser/Laser - Zap.mrp", root_ / "Kick/gone.mrp", root_ / "Folder.mrp",
      root_ / "Kick/../Kick/Kick - Deep 808.mrp", root_ / "Kick/Kick - Old.preset"};
  const std::vector<PresetEntry> entries = ListPresetFiles(paths);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"Laser|Laser - Zap", "Kick|Kick - Deep 808",
                                                      "Kick|Kick - Old.preset"}));
  EXPECT_EQ(entries[1].Path, root_ / "Kick/Kick - Deep 808.mrp");
}

// Text is split on whitespace, and each word must occur, in any letter case, inside the name or
// the category. Blank text keeps every entry, and word order does not matter. "kick zap" finds
// nothing because no entry has both words.
TEST(PresetSearchTest, EveryWordIsFoundInTheNameOrTheCategory) {
  const std::vector<PresetEntry> entries = {{"/a", "Kick - Deep 808", "Kick"},
                                            {"/b", "kick - soft", "Kick"},
                                            {"/c", "Laser - Zap", "Laser-Shoot"},
                                            {"/d", "Pad - Slow Tape", "Pad/Warm"}};
  const struct {
    const char* Text;
    std::vector<std::string> Found;
  } cases[] = {
      {"", {"Kick - Deep 808", "kick - soft", "Laser - Zap", "Pad - Slow Tape"}},
      {"   ", {"Kick - Deep 808", "kick - soft", "Laser - Zap", "Pad - Slow Tape"}},
      {"KICK", {"Kick - Deep 808", "kick - soft"}},
      {"las", {"Laser - Zap"}},
      {"kick 808", {"Kick - Deep 808"}},
      {"shoot", {"Laser - Zap"}},  // by category only
      {"warm", {"Pad - Slow Tape"}},
      {"  zap\t", {"Laser - Zap"}},
      {"kick zap", {}},
      {"808 deep kick", {"Kick - Deep 808"}},
  };
  for (const auto& [text, found] : cases) {
    std::vector<std::string> names;
    for (const PresetEntry& entry : FilterPresets(entries, text)) names.push_back(entry.Name);
    EXPECT_EQ(names, found) << "searching \"" << text << '"';
  }
}

// Consecutive entries with equal category form one group, and the empty category is a group of its
// own. No entries give no groups.
TEST(PresetTreeTest, EachRunOfACategoryIsOneGroup) {
  const std::vector<PresetEntry> entries = {{"/a", "Loose", ""},
                                            {"/b", "Kick - Deep", "Kick"},
                                            {"/c", "Kick - Soft", "Kick"},
                                            {"/d", "Pad - Tape", "Pad/Warm"}};
  const std::vector<CategoryGroup> groups = GroupByCategory(entries);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].Category, "");
  EXPECT_EQ(groups[1].Category, "Kick");
  EXPECT_EQ(groups[1].Entries.size(), 2u);
  EXPECT_EQ(groups[1].Entries[1].Name, "Kick - Soft");
  EXPECT_EQ(groups[2].Entries.front().Path, "/d");
  EXPECT_TRUE(GroupByCategory({}).empty());
}

// The favourites come back sorted by category and name, not in the order given, with the missing
// file dropped.
TEST_F(PresetListingTest, FavouritesAreListedByCategoryThoseGoneLeftOut) {
  Write("Pad/Pad - Tape.mrp");
  Write("Kick/Kick - Soft.mrp");
  Write("Kick/Kick - Deep.mrp");
  const Favourites favourites(
      {(root_ / "Pad/Pad - Tape.mrp").string(), (root_ / "Kick/Kick - Soft.mrp").string(),
       (root_ / "Kick/Kick - Deep.mrp").string(), (root_ / "Kick/gone.mrp").string()});
  EXPECT_EQ(Names(ListFavourites(favourites)),
            (std::vector<std::string>{"Kick|Kick - Deep", "Kick|Kick - Soft", "Pad|Pad - Tape"}));
}

// Toggle adds a path that is absent and removes one that is present. Trace: {b}, then {a,b}, then
// {a}, then {a,c}, then {c}.
TEST(FavouritesTest, AStarComesAndGoes) {
  Favourites favourites({"/presets/b.mrp"});
  favourites.Toggle("/presets/a.mrp");
  EXPECT_TRUE(favourites.Contains("/presets/a.mrp"));
  favourites.Toggle("/presets/b.mrp");
  favourites.Toggle("/presets/c.mrp");
  favourites.Toggle("/presets/a.mrp");
  EXPECT_EQ(favourites.Paths(), (std::set<std::string>{"/presets/c.mrp"}));
}

}  // namespace
}  // namespace murmitron::library
