/*
 * Exercises UserStore, an ini-style store of sections and keys kept in one file. Values must
 * round-trip through save and a fresh load, and hand-written files keep the lines the store does
 * not parse. Section and key names match without regard to case, and names an ini line could not
 * carry are refused. Saving goes through a temporary file renamed into place. Load and save both
 * refuse anything but a regular file of at most one mebibyte. The last test checks how a store's
 * path is derived from a backslash-separated name and the XDG_CONFIG_HOME and HOME variables.
 */
#include "platform/user_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system_error.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::UserStore;
using testsupport::ScopedEnv;
using testsupport::TempDir;

TEST(UserStore, ValuesSurviveSaveAndReload) {
  struct Case {
    std::string_view name;
    std::string value;
  };
  // Values chosen to trip a naive ini writer: empty, containing '=' and brackets, backslashes,
  // blanks at both ends, CR and LF, quotes and comment marks. Each must come back byte for byte.
  const Case cases[] = {
      {"plain_path", "/dev/serial/by-id/usb-FTDI_A1-if00"},
      {"empty", ""},
      {"equals_and_brackets", "a=b [c]"},
      {"windows_path", "C:\\Data\\north.762S"},
      {"blanks_at_the_ends", "  padded\t"},
      {"line_breaks", "one\r\ntwo\nthree"},
      {"quotes", "\"quoted\" and \\ backslash"},
      {"comment_marks", "; not a comment # either"},
  };
  TempDir dir;
  // The store folder does not exist yet, so save has to create it.
  const fs::path file = dir.path() / "store" / "Software.Base.Prog.ini";
  {
    UserStore store(file);
    for (const auto& c : cases) store.setValue("RecientFiles", c.name, c.value);
    store.save();
  }
  const UserStore loaded(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loaded.value("RecientFiles", c.name), c.value);
  }
  // The key count equals the case count, so no value with a line break was split into extra keys
  // on reload.
  EXPECT_EQ(loaded.keys("RecientFiles").size(), std::size(cases));
  // Only the store file is left in its folder: the temporary was renamed into place.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
            1);
}

TEST(UserStore, ReadsAHandWrittenFileAndKeepsWhatItDoesNotUnderstand) {
  TempDir dir;
  // The file mixes CRLF and LF endings. It has a key before any section, a line without '=', and a
  // second header for the same section in other letter case.
  const fs::path file = dir.write("hand.ini",
                                  "; kept comment\r\n"
                                  "top = level\r\n"
                                  "[Ports]\r\n"
                                  "COM7 = /dev/pts/4\r\n"
                                  "stray text without an equals sign\r\n"
                                  "[Other]\n"
                                  "x=1\n"
                                  "[ports]\n"
                                  "com8=/dev/ttyUSB0\n");
  UserStore store(file);
  // Sections come back in first-seen order, with the top level named by the empty string. The
  // repeated [ports] header adds no entry.
  EXPECT_EQ(store.sections(), (std::vector<std::string>{"", "Ports", "Other"}));
  EXPECT_EQ(store.value("", "top"), "level");
  // Lookup ignores case in both the section and the key name.
  EXPECT_EQ(store.value("PORTS", "com7"), "/dev/pts/4");
  EXPECT_EQ(store.value("Ports", "COM8"), "/dev/ttyUSB0");  // the repeated header continues it
  EXPECT_EQ(store.value("Ports", "COM9"), std::nullopt);
  EXPECT_EQ(store.value("Absent", "x"), std::nullopt);

  // Writing under 'ports' updates the existing COM7 in place rather than adding a section. The
  // saved file keeps the spelling 'Ports' and is written with LF endings.
  store.setValue("ports", "COM7", "/dev/pts/9");
  store.save();
  const std::string saved = dir.read("hand.ini");
  EXPECT_NE(saved.find("; kept comment\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("stray text without an equals sign\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[Ports]\nCOM7=/dev/pts/9\n"), std::string::npos) << saved;
  EXPECT_EQ(UserStore(file).value("Other", "x"), "1");
}

TEST(UserStore, DeletesAndReloads) {
  TempDir dir;
  const fs::path file = dir.path() / "s.ini";
  UserStore store(file);
  store.setValue("A", "File0", "one");
  store.setValue("A", "File1", "two");
  store.setValue("B", "x", "y");
  store.createSection("Empty");
  store.save();

  // deleteValue and deleteSection match without regard to case and return true only when something
  // was removed, so repeating a delete returns false.
  EXPECT_TRUE(store.deleteValue("a", "FILE0"));
  EXPECT_FALSE(store.deleteValue("A", "File0"));
  EXPECT_FALSE(store.deleteValue("Absent", "x"));
  EXPECT_TRUE(store.deleteSection("b"));
  EXPECT_FALSE(store.deleteSection("B"));
  EXPECT_EQ(store.keys("A"), std::vector<std::string>{"File1"});
  // After deleting B, the remaining sections keep their creation order, including the one with no
  // keys.
  EXPECT_EQ(store.sections(), (std::vector<std::string>{"A", "Empty"}));

  store.reload();  // unsaved changes are dropped
  EXPECT_EQ(store.value("A", "File0"), "one");
  EXPECT_EQ(store.value("B", "x"), "y");
  EXPECT_TRUE(store.hasSection("Empty"));
}

TEST(UserStore, RefusesNamesAnIniFileCannotCarry) {
  TempDir dir;
  UserStore store(dir.path() / "s.ini");
  // An empty key, or one containing '=' or a line break, starting with a blank, '[' or ';', would
  // parse back differently or not at all.
  for (std::string_view key : {"", "a=b", "line\nbreak", " padded", "[section", ";comment"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(store.setValue("S", key, "v"), std::invalid_argument);
  }
  for (std::string_view section : {"a]b", "two\nlines", " padded"}) {
    SCOPED_TRACE(section);
    EXPECT_THROW(store.setValue(section, "k", "v"), std::invalid_argument);
  }
  // A refused setValue leaves nothing behind, not even the section it named.
  EXPECT_TRUE(store.sections().empty());
}

TEST(UserStore, SaveFailureRaisesAndKeepsTheOldFile) {
  TempDir dir;
  const fs::path blocker = dir.write("not-a-folder", "x");
  // The parent path is a regular file, so neither the folder nor the temporary file can be created
  // there.
  UserStore store(blocker / "s.ini");
  store.setValue("A", "k", "v");
  EXPECT_THROW(store.save(), platform::SystemError);
  // The file standing in the way is left unchanged.
  EXPECT_EQ(dir.read("not-a-folder"), "x");
}

// A store is a small regular file. Anything else in its place is neither read (a link to
// /dev/zero would fill the memory, a pipe would wait for ever) nor written over.
TEST(UserStore, OnlyARegularFileOfAtMostOneMebibyteIsReadOrReplaced) {
  // make builds whatever stands at the store's path. usable tells whether loading it and saving
  // over it must succeed.
  const struct {
    const char* name;
    std::function<void(const TempDir&, const fs::path&)> make;
    bool usable;
  } cases[] = {
      {"largest_file",
       [](const TempDir& d, const fs::path& f) { fs::resize_file(d.write(f, ""), 1 << 20); }, true},
      {"link_to_a_file",
       [](const TempDir& d, const fs::path& f) { fs::create_symlink(d.write("real.ini", ""), f); },
       true},
      {"folder", [](const TempDir&, const fs::path& f) { fs::create_directory(f); }, false},
      {"pipe", [](const TempDir&, const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       false},
      {"link_to_dev_zero",
       [](const TempDir&, const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false},
      {"larger_file",
       [](const TempDir& d, const fs::path& f) { fs::resize_file(d.write(f, ""), (1 << 20) + 1); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "s.ini";
    // earlier is built while nothing is at the path yet, so its later save meets whatever make put
    // there afterwards.
    UserStore earlier(file);  // read before the file was there
    earlier.setValue("A", "k", "v");
    c.make(dir, file);
    // symlink_status describes a link itself rather than its target, so a refused save must not
    // have replaced a link, folder or pipe with a file.
    const fs::file_status before = fs::symlink_status(file);
    if (c.usable) {
      EXPECT_NO_THROW(UserStore{file});
      EXPECT_NO_THROW(earlier.save());
      EXPECT_EQ(UserStore(file).value("A", "k"), "v");
      continue;
    }
    EXPECT_THROW(UserStore{file}, platform::SystemError);
    EXPECT_THROW(earlier.save(), platform::SystemError);
    EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    // The oversized file keeps its size of one mebibyte plus one byte, so the refused save neither
    // truncated nor rewrote it.
    if (fs::is_regular_file(before)) {
      EXPECT_EQ(fs::file_size(file), (1u << 20) + 1);
    }
  }
}

TEST(UserStore, FilesLiveUnderTheUsersConfigFolder) {
  TempDir dir;
  {
    ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
    // The backslash-separated parts are joined with dots into a file name under the k762config
    // folder. A name whose only part is '..' falls back to default.ini.
    EXPECT_EQ(UserStore::pathFor("\\Software\\Base\\Prog"),
              dir.path() / "k762config" / "Software.Base.Prog.ini");
    EXPECT_EQ(UserStore::pathFor("k762config"), dir.path() / "k762config" / "k762config.ini");
    EXPECT_EQ(UserStore::pathFor("\\..\\"), dir.path() / "k762config" / "default.ini");
  }
  // With XDG_CONFIG_HOME unset, the folder falls back to .config under HOME.
  ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", dir.path().string());
  EXPECT_EQ(platform::userStoreFolder(), dir.path() / ".config" / "k762config");
}

}  // namespace
