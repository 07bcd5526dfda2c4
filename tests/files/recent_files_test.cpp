/*
 * Tests the recent-file list in two layers. AddToList's ordering rules are checked on plain
 * vectors. Load and Save are checked against a real per-user store whose location is redirected,
 * through XDG_CONFIG_HOME, into a temporary folder. In the store the main list lives as File0,
 * File1, … and the second list as File_0, File_1, … in the "RecientFiles" section, and the fixture
 * writes such values directly to stand for an earlier run. Store failures come back as a message
 * or false, and the menu caption keeps only the file name.
 */
#include "files/recent_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/user_store.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using files::TK762RMCFGRegEntries;
using List = std::vector<std::string>;

// With a limit of 4 the added path goes to the front, an equal entry already present is taken out
// first, and a full list loses its last entry; equality ignores surrounding blanks but not letter
// case, and the added spelling is the one kept.
TEST(RecentFiles, AddToList) {
  struct Case {
    std::string_view name;
    List before;
    std::string added;
    List after;
  };
  const Case cases[] = {
      {"insert_into_empty", {}, "/a/x.762S", {"/a/x.762S"}},
      {"insert_in_front", {"/a/1", "/a/2"}, "/a/3", {"/a/3", "/a/1", "/a/2"}},
      {"full_list_drops_oldest", {"/1", "/2", "/3", "/4"}, "/5", {"/5", "/1", "/2", "/3"}},
      {"existing_moves_to_front", {"/1", "/2", "/3", "/4"}, "/3", {"/3", "/1", "/2", "/4"}},
      {"first_stays_first", {"/1", "/2"}, "/1", {"/1", "/2"}},
      {"blanks_ignored_new_spelling_kept", {"/a/one.762S", "/a/two.762S"}, "  /a/two.762S ",
       {"  /a/two.762S ", "/a/one.762S"}},
      {"letter_case_differs_is_another_file", {"/a/one.762S", "/a/two.762S"}, "/a/TWO.762S",
       {"/a/TWO.762S", "/a/one.762S", "/a/two.762S"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List list = c.before;
    // For example {"/1","/2","/3","/4"} plus "/3" gives {"/3","/1","/2","/4"}: the old "/3" is
    // removed before insertion, so nothing is dropped.
    TK762RMCFGRegEntries::AddToList(c.added, list, 4);
    EXPECT_EQ(list, c.after);
  }
}

// A per-user store of its own: XDG_CONFIG_HOME points into a temporary folder.
class RecentFilesStore : public testing::Test {
 protected:
  // Every call builds an object with the same names, so each simulated run and StoreFile resolve
  // to one store file.
  TK762RMCFGRegEntries Entries() const { return TK762RMCFGRegEntries("KARVO", "762RM Config"); }
  fs::path StoreFile() const { return platform::UserStore::pathFor(Entries().KeyPath()); }
  // Writes the subkey's values straight into the store, as an earlier run would have left them.
  void WriteValues(const std::vector<std::pair<std::string, std::string>>& values) const {
    platform::UserStore store(StoreFile());
    store.createSection("RecientFiles");
    for (const auto& [key, value] : values) store.setValue("RecientFiles", key, value);
    store.save();
  }

  testsupport::TempDir dir;
  // Members initialise in declaration order, so dir exists before configHome reads its path;
  // destruction is reversed, restoring the variable before the folder is removed.
  testsupport::ScopedEnv configHome{"XDG_CONFIG_HOME", dir.path().string()};
};

TEST_F(RecentFilesStore, ListSurvivesIntoTheNextRun) {
  {
    TK762RMCFGRegEntries firstRun = Entries();
    firstRun.Load();
    EXPECT_TRUE(firstRun.RecentFiles.empty());
    for (const char* file : {"/s/a.762S", "/s/b.762S", "/s/c.762S", "/s/d.762S", "/s/e.762S"}) {
      firstRun.AddRecentFile(file);
      // Saving after each add still keeps only the four newest, newest first.
      ASSERT_TRUE(firstRun.Save());
    }
  }
  TK762RMCFGRegEntries secondRun = Entries();
  secondRun.Load();
  EXPECT_EQ(secondRun.RecentFiles, (List{"/s/e.762S", "/s/d.762S", "/s/c.762S", "/s/b.762S"}));

  // A shorter list replaces the longer one whole: no File2 or File3 is left behind.
  secondRun.ClearRecentFiles();
  secondRun.AddRecentFile("/s/x.762S");
  secondRun.AddRecentFile("/s/y.762S");
  ASSERT_TRUE(secondRun.Save());
  const platform::UserStore store(StoreFile());
  // Only two keys remain, so a save replaces the section's File entries rather than overwriting
  // the first ones in place.
  EXPECT_EQ(store.keys("RecientFiles"), (List{"File0", "File1"}));
  TK762RMCFGRegEntries thirdRun = Entries();
  thirdRun.Load();
  EXPECT_EQ(thirdRun.RecentFiles, (List{"/s/y.762S", "/s/x.762S"}));
}

// Load reads File0, File1, … up to the first missing or empty value. The second list (File_N) is
// read only when the main list came back full, and otherwise keeps its previous value. Key names
// match in any letter case.
TEST_F(RecentFilesStore, LoadStopsAtTheFirstGap) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::string, std::string>> values;
    List recent, second;
  };
  const Case cases[] = {
      {"gap_after_first", {{"File0", "/a"}, {"File2", "/c"}}, {"/a"}, {"previous"}},
      {"empty_value_ends", {{"File0", "/a"}, {"File1", ""}, {"File2", "/c"}}, {"/a"},
       {"previous"}},
      {"second_list_needs_a_full_first",
       {{"File0", "/a"}, {"File1", "/b"}, {"File2", "/c"}, {"File_0", "/z"}},
       {"/a", "/b", "/c"},
       {"previous"}},
      {"second_list_after_a_full_first",
       {{"File0", "/a"}, {"File1", "/b"}, {"File2", "/c"}, {"File3", "/d"}, {"File_0", "/y"},
        {"File_1", "/z"}, {"File_3", "/never"}},
       {"/a", "/b", "/c", "/d"},
       {"/y", "/z"}},
      {"names_in_any_case", {{"file0", "/a"}}, {"/a"}, {"previous"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a store file so no earlier case's values remain.
    fs::remove(StoreFile());
    WriteValues(c.values);
    TK762RMCFGRegEntries entries = Entries();
    // Presetting both lists shows which ones Load replaces and which it leaves alone.
    entries.RecentFiles = {"previous"};
    entries.SecondList = {"previous"};
    entries.Load();
    EXPECT_EQ(entries.RecentFiles, c.recent);
    EXPECT_EQ(entries.SecondList, c.second);
  }
}

TEST_F(RecentFilesStore, SecondListAndOtherValuesKeptBySave) {
  // "Other" is not a list key and must survive the save.
  WriteValues({{"File0", "/old"}, {"Other", "kept"}});
  TK762RMCFGRegEntries entries = Entries();
  // A full main list, so the reload also reads the second list back.
  entries.RecentFiles = {"/1", "/2", "/3", "/4"};
  entries.SecondList = {"/x"};
  ASSERT_TRUE(entries.Save());
  const platform::UserStore store(StoreFile());
  EXPECT_EQ(store.value("RecientFiles", "Other"), "kept");
  TK762RMCFGRegEntries reloaded = Entries();
  reloaded.Load();
  EXPECT_EQ(reloaded.RecentFiles, entries.RecentFiles);
  EXPECT_EQ(reloaded.SecondList, entries.SecondList);
}

TEST_F(RecentFilesStore, StoreFailuresNeverThrow) {
  TK762RMCFGRegEntries entries = Entries();
  entries.RecentFiles = {"/kept"};
  // No store file yet: an empty message and the list left as it was.
  EXPECT_EQ(entries.Load(), "");  // no store file yet
  EXPECT_EQ(entries.RecentFiles, List{"/kept"});

  WriteValues({});  // the store exists, its subkey is empty
  EXPECT_EQ(entries.Load(), "");
  // An existing but empty subkey clears the list.
  EXPECT_TRUE(entries.RecentFiles.empty());

  // A store that cannot be read: neither a load nor a save throws; the load says why, the save
  // that it failed.
  fs::remove(StoreFile());
  // A folder at the store's path makes the file unreadable.
  fs::create_directories(StoreFile());
  entries.RecentFiles = {"/kept"};
  EXPECT_THAT(entries.Load(), ::testing::HasSubstr(StoreFile().string()));
  EXPECT_EQ(entries.RecentFiles, List{"/kept"});
  EXPECT_FALSE(entries.Save());
}

// The caption is the number, ": " and the last path component.
TEST(RecentFiles, MenuCaptionsShowTheBareFileName) {
  EXPECT_EQ(files::RecentFileCaption(1, "/home/u/plant.762S"), "1: plant.762S");
  EXPECT_EQ(files::RecentFileCaption(3, "relative/dir/c.762S"), "3: c.762S");
  EXPECT_EQ(files::RecentFileCaption(4, "bare.762S"), "4: bare.762S");
}

}  // namespace
